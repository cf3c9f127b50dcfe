/*
 * Asks the server for its health on a timer and shares the answer with the rest of the program
 * through the reachability state. start() installs the hooks for pictures and readings, and stop()
 * takes them out again. A healthy answer leads on to the offline queues and then to the
 * announcement that the server is back.
 */
#include "shell/server_watch.h"

#include "core/text.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "services/offline/offline_inventory_sync.h"
#include "widgets/kit/page.h"
#include "widgets/kit/picture.h"

namespace dizur {

void ServerWatch::start()
{
    // Outside server mode the empty address replaces any that was watched before.
    watchServer(m_settings.isServer() ? m_settings.serverUrl : QString());
    if (!m_settings.isServer())
        return;
    retryFailedPicturesOn([] { return serverReturns(); });
    explainServerReadingsWith([url = m_settings.serverUrl] {
        return serverReachable() == false
            ? joinSentences(offlineReason(url, u"Servern är offline."_s), u"Sidan visar senast lästa uppgifter."_s)
            : QString();
    });
    const auto check = [this] { m_owner.run(checkServerConnection()); };
    m_timer.every(10s, check);
    check();
}

void ServerWatch::stop()
{
    m_timer.stop();
    watchServer({});
    retryFailedPicturesOn({});
    explainServerReadingsWith({});
}

std::optional<bool> ServerWatch::online() const
{
    return m_settings.isServer() ? serverReachable() : std::nullopt;
}

Task<bool> ServerWatch::isHealthy()
{
    // Held until the answer is in, so a timer tick during a slow check finds the flag set and
    // returns.
    const auto checking = m_checking.hold();
    co_return co_await orNothing(ApiService(m_settings).healthCheck()) == true;
}

Task<> ServerWatch::checkServerConnection()
{
    if (m_checking)
        co_return;
    const bool healthy = co_await isHealthy();
    // The owner may have gone from view during the wait.
    if (!m_owner.isShown())
        co_return;
    m_lastCheck = nowLocal();
    // Set before the documents are synced, as the condition given to m_documents reads online().
    setServerReachable(healthy);
    m_owner.run(m_documents.maybeSyncDocuments());
    if (!healthy)
        co_return;
    // A failure needs no report: the changes stay queued, and the next check tries again.
    co_await failureOf(OfflineInventorySync::sync(m_settings, ApiService(m_settings), {.onlyWhenAcknowledged = true}));
    // Once the queues are booked, what a page shows of the server is no longer out of date.
    if (m_owner.isShown())
        announceServerReturn();
}

} // namespace dizur
