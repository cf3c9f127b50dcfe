#pragma once

#include "services/api/api_service.h"

namespace dizur {

/// What a sync did, counted in sessions.
struct DiagnosticSyncReport {
    int uploaded = 0;
    /// Existed only on the server.
    int downloaded = 0;
    /// Replaced by a newer version from the server.
    int updated = 0;
    int unchanged = 0;
    int conflicts = 0;
    /// One for each conflict.
    QStringList messages;

    QString summary() const;
};

/// Keeps a project's troubleshooting sessions in step with the server. Whatever cannot be settled without losing work
/// is reported as a conflict and left alone on both sides. Nothing is merged or deleted.
class DiagnosticSyncService {
public:
    DiagnosticSyncService(Id projectId, std::optional<ApiService> api) : m_projectId(projectId), m_api(std::move(api))
    {
    }

    /// A failure ends the sync, and what was done by then stays done. Fails at once without a server, and while
    /// another sync of the project runs. The task does not need this object.
    Task<DiagnosticSyncReport> sync() const;

private:
    Id m_projectId;
    std::optional<ApiService> m_api;
};

} // namespace dizur
