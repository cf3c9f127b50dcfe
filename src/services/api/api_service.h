#pragma once

#include "services/account/app_settings.h"
#include "services/account/user_profile.h"
#include "services/api/bom_api.h"
#include "services/api/diagnostics_api.h"
#include "services/api/documents_api.h"
#include "services/api/identity_api.h"
#include "services/api/kits_api.h"
#include "services/api/library_api.h"
#include "services/api/offline_api.h"
#include "services/api/pcb_api.h"
#include "services/api/printing_api.h"
#include "services/api/projects_api.h"
#include "services/api/receipts_api.h"
#include "services/api/registers_api.h"
#include "services/api/repair_imports_api.h"
#include "services/api/review_api.h"
#include "services/api/stock_api.h"
#include "services/api/workshop_api.h"

namespace dizur {

/// The client of the workshop server: a cheap value that holds only the address. The tokens live in the secure store.
/// A task that an operation gives needs neither the service nor the group to stay alive.
///
///     const QList<StockLot> lots = co_await ApiService(settings).stock().listInventory(workshop);
class ApiService {
public:
    explicit ApiService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    explicit ApiService(const AppSettings& settings) : m_baseUrl(settings.serverUrl) {}

    const QString& baseUrl() const { return m_baseUrl; }

    /// Stores the session's tokens. Given the account that the profile belongs to, an answer that signs in another
    /// account is refused before any of its tokens is stored.
    Task<UserProfile> login(QString username, QString password, std::optional<Id> account = std::nullopt) const;
    /// Whether the server answers 200. No answer within 6 s, or no connection, is an error.
    Task<bool> healthCheck() const;
    /// The same check's answer, for a caller that says why the server is not healthy. Of its body no more than
    /// `healthAnswerLimit` is received.
    Task<HttpAnswer> health() const;

    /// A health answer is a line of JSON at most, as `{"status": "ok", "version": "2.4.1"}`.
    static constexpr qint64 healthAnswerLimit = 64 * 1024;

    StockApi stock() const { return StockApi(m_baseUrl); }
    ReceiptsApi receipts() const { return ReceiptsApi(m_baseUrl); }
    ReviewApi review() const { return ReviewApi(m_baseUrl); }
    LibraryApi library() const { return LibraryApi(m_baseUrl); }
    IdentityApi identity() const { return IdentityApi(m_baseUrl); }
    OfflineApi offline() const { return OfflineApi(m_baseUrl); }
    RegistersApi registers() const { return RegistersApi(m_baseUrl); }
    WorkshopApi workshop() const { return WorkshopApi(m_baseUrl); }
    DocumentsApi documents() const { return DocumentsApi(m_baseUrl); }
    ProjectsApi projects() const { return ProjectsApi(m_baseUrl); }
    RepairImportsApi repairImports() const { return RepairImportsApi(m_baseUrl); }
    PcbApi pcb() const { return PcbApi(m_baseUrl); }
    DiagnosticsApi diagnostics() const { return DiagnosticsApi(m_baseUrl); }
    BomApi bom() const { return BomApi(m_baseUrl); }
    KitsApi kits() const { return KitsApi(m_baseUrl); }
    PrintingApi printing() const { return PrintingApi(m_baseUrl); }

private:
    QString m_baseUrl;
};

} // namespace dizur
