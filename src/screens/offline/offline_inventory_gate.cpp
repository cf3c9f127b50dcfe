/*
 * Chooses between the online stock screen and the offline browser from one optional flag: unset
 * shows loading, true the online screen, false the browser. A health check sets the flag, and the
 * body is rebuilt when it changes. Local mode sets it to true at once and skips the check. The
 * browser gets the same check as its retry action, so a good answer replaces it.
 */
#include "screens/offline/offline_inventory_gate.h"

#include "screens/offline/offline_inventory_browser.h"
#include "services/api/api_service.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {

OfflineInventoryGate::OfflineInventoryGate(AppSettings settings, QString section, Builder online)
    : m_settings(std::move(settings))
{
    if (!m_settings.isServer())
        m_available = true;
    const auto content = [this, section, online]() -> View {
        if (!m_available)
            return loadingState();
        if (*m_available)
            return online();
        return make<OfflineInventoryBrowser>(m_settings, section, [this] { return check(); });
    };
    setBody(rebuildOn([this] { return m_available; }, content));
    // The shell has found the server again and handed it the queues: the offline copy is out of date.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_available == false ? check() : ready(); });
}

Task<> OfflineInventoryGate::check()
{
    if (!m_settings.isServer())
        co_return;
    // Checks can overlap, from a retry and a server return for instance. If check 1 answers after
    // check 2 has begun, its ticket is outdated and its answer is dropped.
    const int ticket = m_checks.next();
    const bool healthy = co_await orNothing(ApiService(m_settings).healthCheck()) == true;
    if (m_checks.isCurrent(ticket))
        m_available = healthy;
}

} // namespace dizur
