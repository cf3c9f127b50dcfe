#pragma once

#include "services/api/api_service.h"

namespace dizur {

/// What a sync did, counted in boards.
struct PcbSyncReport {
    int uploaded = 0;
    /// Existed only on the server.
    int downloaded = 0;
    /// Replaced by a newer version from the server.
    int updatedLocally = 0;
    int unchanged = 0;
    int conflicts = 0;
    /// Changed on the server, but downloads were not allowed.
    int pendingRemote = 0;
    /// One for each conflict.
    QStringList messages;

    QString summary() const;
};

/// Keeps a project's boards and their photos in step with the server. A board that has changed on both sides is
/// reported and left alone, and nothing is ever deleted.
///
///     const PcbSyncReport report = co_await PcbSyncService(api, projectId).sync();
class PcbSyncService {
public:
    PcbSyncService(ApiService api, Id projectId) : m_api(std::move(api)), m_projectId(projectId) {}

    /// Without `downloadRemote` the local boards are only read. A failure ends the sync, and what was done by then
    /// stays done. Fails at once while another sync of the project runs. The task does not need this object.
    Task<PcbSyncReport> sync(bool downloadRemote = true) const;

private:
    ApiService m_api;
    Id m_projectId;
};

} // namespace dizur
