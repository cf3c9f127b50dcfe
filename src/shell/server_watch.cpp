#include "shell/server_watch.h"

#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "services/offline/offline_inventory_sync.h"

namespace dizur {

void ServerWatch::start()
{
    setServerReachable(std::nullopt);
    if (!m_settings.isServer())
        return;
    const auto check = [this] { m_owner.run(checkServerConnection()); };
    m_timer.every(10s, check);
    check();
}

void ServerWatch::stop()
{
    m_timer.stop();
    setServerReachable(std::nullopt);
}

Task<bool> ServerWatch::isHealthy()
{
    const auto checking = m_checking.hold();
    co_return co_await orNothing(ApiService(m_settings).healthCheck()) == true;
}

Task<> ServerWatch::checkServerConnection()
{
    if (m_checking)
        co_return;
    const bool healthy = co_await isHealthy();
    if (!m_owner.isShown())
        co_return;
    m_online = healthy;
    m_lastCheck = nowLocal();
    setServerReachable(healthy);
    m_owner.run(m_documents.maybeSyncDocuments());
    // A failure needs no report: the changes stay queued, and the next check tries again.
    if (healthy)
        co_await failureOf(
            OfflineInventorySync::sync(m_settings, ApiService(m_settings), {.onlyWhenAcknowledged = true}));
}

} // namespace dizur
