#pragma once

#include "models/review/identity_records.h"
#include "services/api/api_service.h"
#include "widgets/kit/value.h"

// The identity screens reach the server only through operations that their opener hands them, each behind the
// opener's own checks.
namespace dizur {

/// Gives a client, or throws when the account that it was made for is no longer the one signed in.
using CheckedApi = Callback<ApiService()>;

struct LotImages {
    static LotImages of(const CheckedApi& api, Id lotId);

    Callback<Task<JsonList>()> list;
    Callback<Task<QByteArray>(Id)> file;
    Callback<Task<QByteArray>(Id)> thumbnail;
};

struct CorrectionOperations {
    /// For a lot's own page.
    static CorrectionOperations ofLot(const AppSettings& settings, Id lotId, Id componentId);

    Id lotId;
    Id componentId;
    Callback<Task<Json>()> loadPreview;
    Callback<Task<Json>(Json preview, InventoryIdentityCorrection::Form, IdentityConsent)> applyCorrection;
    LotImages images;
};

struct HistoryOperations {
    static HistoryOperations ofLot(const AppSettings& settings, Id lotId, Id componentId);

    Id lotId;
    Id componentId;
    Callback<Task<Json>()> loadHistory;
    Callback<Task<Json>(Json history)> previewUndo;
    Callback<Task<Json>(Json history, Json preview, IdentityConsent)> applyUndo;
    LotImages images;
};

/// The server's side of an audit. It lets a correction reach only the very state of the lot that was audited.
class AuditGuard {
public:
    explicit AuditGuard(const AppSettings& settings);

    /// Throws when another account has been signed in.
    void checkAccount() const { m_api(); }
    LotImages images(Id lotId) const { return LotImages::of(m_api, lotId); }

    /// The verified status of each row, by lot id.
    Task<QHash<Id, Json>> read(JsonList rows) const;

    /// Fails unless the row's status is still the one `shown`; so does each of the operations. This guard must
    /// outlive them.
    Task<CorrectionOperations> correctionOf(AuditRow row, AuditStatus shown) const;

private:
    Task<> requireUnchanged(AuditRow row, AuditStatus shown) const;
    Task<Json> loadPreview(AuditRow row, AuditStatus shown, Id componentId) const;
    Task<Json> apply(AuditRow row, AuditStatus shown, Json preview, InventoryIdentityCorrection::Form form,
        IdentityConsent consent) const;

    CheckedApi m_api;
    Id m_ownerId;
};

} // namespace dizur
