#pragma once

#include "services/api/api_request.h"
#include "services/api/receipt_checks.h"

namespace dizur {

/// The receipt protocol of journaled stock saves. Nothing is sent twice, not even after a 401, and every answer is
/// checked field by field.
class ReceiptsApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    /// Each gives the server's inventory epoch.
    Task<QString> requireInventoryReceiptProtocol(Id workshop) const;
    Task<QString> requireInventoryImageProtocol(Id workshop) const;

    /// Gives the receipt, with the lot's `id` and `component_id`.
    Task<Json> sendJournaledInventory(JournaledRequest request, QString epoch) const;
    /// Asks whether the server already holds a receipt for the request.
    Task<Json> compareInventoryReceipt(JournaledRequest request, QString requestId) const;

    /// The target's size is taken from the bytes.
    Task<Json> sendJournaledInventoryImage(ImageTarget target, QByteArray bytes, QString epoch) const;
    Task<Json> compareInventoryImageReceipt(ImageTarget target) const;

private:
    Task<Json> capability(Id workshop, QString protocol, QString whenMissing) const;
};

} // namespace dizur
