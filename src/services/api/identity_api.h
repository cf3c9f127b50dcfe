#pragma once

#include "models/review/inventory_identity_correction.h"
#include "services/api/api_request.h"

namespace dizur {

/// What the user must give before a lot's identity is changed.
struct IdentityConsent {
    static constexpr int maxReasonLength = 500;

    /// Both are confirmed, and the trimmed reason is neither empty nor too long.
    bool isComplete() const;

    QString reason;
    /// That the lot is this very component, or that the previous values are to be restored.
    bool changeConfirmed = false;
    bool queuesChecked = false;
};

/// Corrects one lot's identity, or undoes that. Nothing is redirected or sent twice, and every answer is validated.
class IdentityApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    /// Of a split, or of a correction in place when the lot is the only one of its component.
    Task<Json> previewInventoryIdentitySplit(Id lot, Id component) const;
    Task<Json> applyInventoryIdentitySplit(
        Json preview, InventoryIdentityCorrection::Form form, IdentityConsent consent) const;

    Task<Json> inventoryIdentityHistory(Id lot, Id component) const;
    /// `history` is the whole answer of inventoryIdentityHistory().
    Task<Json> previewInventoryIdentityUndo(Json history) const;
    Task<Json> applyInventoryIdentityUndo(Json history, Json preview, IdentityConsent consent) const;

private:
    ApiRequest identityCorrectionRequest(const QByteArray& verb, Id lot, const QByteArray& step) const;
    Task<Json> apply(const Json& preview, const QByteArray& step, const Json& body) const;
};

} // namespace dizur
