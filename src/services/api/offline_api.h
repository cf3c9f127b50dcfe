#pragma once

#include "core/timestamp.h"
#include "services/api/api_request.h"

namespace dizur {

/// The server refuses a queued stock change until the user has reviewed it; sending it again will not help.
class OfflineInventoryReviewRequired : public Error {
public:
    explicit OfflineInventoryReviewRequired(QString message) : Error(std::move(message)) {}
};

struct OfflineBooking {
    QString clientId;
    Id lotId = 0;
    qint64 quantity = 0;
    /// The lot's identity snapshot; null for a change that was queued without one.
    Json expectedInventory;
    std::optional<QString> purpose;
};

/// Books changes that were queued offline. Each gives the server's receipt, unchecked.
class OfflineApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<Json> submitOfflineInventoryWithdrawal(const OfflineBooking& booking, std::optional<Id> project) const;
    Task<Json> submitOfflineInventoryDeposit(const OfflineBooking& booking, const QString& reasonCode) const;
    Task<Json> appendOfflineProjectLog(
        Id project, const QString& clientId, Timestamp createdAt, const QString& entryType, const QString& text) const;
};

} // namespace dizur
