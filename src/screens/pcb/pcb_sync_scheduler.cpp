/*
 * Runs the syncs of a workspace, automatic and manual, one at a time. Requests end up in one
 * timer; when it fires, runAutoSync() waits for its turn in the queue that syncBoards() also uses.
 * beginSync() marks the run, and requests made during it are gathered into a single one
 * afterwards. The outcome is kept as a status text and a number of conflicts, from which the
 * banner is put together.
 */
#include "screens/pcb/pcb_sync_scheduler.h"

#include "core/text.h"
#include "services/api/server_reachability.h"

#include <QLocale>

namespace dizur {

namespace {

// A short time format with an "a" in it, as in "h:mm AP", has an AM/PM mark. Five past three in
// the afternoon becomes "3:05 PM" there and "15:05" elsewhere.
QString timeOfDay()
{
    const bool twelveHours = QLocale::system().timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
    return nowLocal().format(twelveHours ? u"h:mm AP" : u"HH:mm");
}

} // namespace

PcbSyncScheduler::PcbSyncScheduler(TaskOwner& owner, Client& client, Id projectId)
    : m_owner(owner), m_client(client), m_projectId(projectId)
{
    // May tick without a server or while the owner is hidden, since scheduleAutoSync() drops such
    // requests.
    m_periodic.every(120s, [this] { scheduleAutoSync(0s); });
}

void PcbSyncScheduler::setApi(std::optional<ApiService> api)
{
    const auto before = std::exchange(m_api, std::move(api));
    // The first client syncs once the boards have loaded.
    if (std::exchange(m_apiGiven, true) && m_api && (!before || before->baseUrl() != m_api->baseUrl()))
        scheduleAutoSync(2s);
}

QString PcbSyncScheduler::bannerText() const
{
    if (!m_api)
        return u"Offline: kretskort sparas lokalt. Synkronisering sker när serveranslutning finns."_s;
    return u"Automatisk PCB-synk på. "_s + m_status
        + (m_conflicts > 0 ? u" (Inga konflikter skrivs över.)"_s : QString());
}

void PcbSyncScheduler::scheduleAutoSync(std::chrono::milliseconds delay)
{
    if (!m_api || !m_owner.isShown())
        return;
    // The delay asked for is not kept during a sync: however many requests come, one follows with
    // the default delay.
    if (m_running)
        m_rerun = true;
    else
        m_autoSync.once(delay, [this] { m_owner.run(runAutoSync()); });
}

void PcbSyncScheduler::stop()
{
    m_autoSync.stop();
    m_periodic.stop();
}

// The pointer holds null, but its deleter still runs when the last copy goes, on exceptions too. A
// waiting request is dropped, as this sync takes its place. `m_running` is cleared before the new
// request, which would otherwise only set `m_rerun` again.
std::shared_ptr<void> PcbSyncScheduler::beginSync()
{
    m_autoSync.stop();
    m_running = true;
    return {nullptr, [this](void*) {
                m_running = false;
                if (std::exchange(m_rerun, false))
                    scheduleAutoSync();
            }};
}

Task<> PcbSyncScheduler::runAutoSync()
{
    if (!m_api)
        co_return;
    // Tries again later rather than waiting here, so a busy workspace does not hold up the queue.
    if (m_client.isBusy())
        co_return scheduleAutoSync(12s);
    const PcbSyncService service(*m_api, m_projectId);
    const QString baseUrl = m_api->baseUrl();
    const auto turn = co_await m_turns.enter();
    // Made after the turn and so destroyed before it: the mark is cleared before the next sync can
    // enter and set its own.
    const auto running = beginSync();
    const bool download = !m_client.hasOpenBoard();
    m_status = u"Synkroniserar automatiskt…"_s;

    std::optional<PcbSyncReport> report;
    // The failure is carried out of the handler because co_await is not allowed inside a catch
    // block.
    std::optional<Error> failure;
    try {
        report = co_await service.sync(download);
    } catch (const std::exception&) {
        failure = Error::current();
    }
    if (!m_owner.isShown())
        co_return;
    m_paused = failure.has_value();
    if (failure) {
        // It may have fetched boards before it failed.
        if (download)
            co_await m_client.loadQuietly();
        // A server that answered, or this computer's own disk, gives its reason: it is not a connection to wait for.
        const QString reason = isUnreached(*failure) ? offlineReason(baseUrl, {}) : sentence(failure->message());
        m_status = (reason.isEmpty() ? u"Synk pausad (offline eller anslutningsfel)."_s : u"Synk pausad: "_s + reason)
            + u" Dina ändringar är sparade lokalt; Dizur försöker igen."_s;
        co_return;
    }
    // A sync that only uploaded has changed no board here, so nothing is loaded anew.
    if (report->downloaded + report->updatedLocally > 0)
        co_await m_client.load();
    showAutomaticOutcome(*report);
}

// Only the most pressing outcome is told: with 2 conflicts and 3 pending changes, the text names
// the conflicts alone. With neither, 2 downloaded and 1 updated board count as 3 fetched.
void PcbSyncScheduler::showAutomaticOutcome(const PcbSyncReport& report)
{
    m_conflicts = report.conflicts;
    if (report.conflicts > 0) {
        m_status = intText(report.conflicts) + u" konflikt(er) behöver kontrolleras – välj Synkronisera nu."_s;
    } else if (report.pendingRemote > 0) {
        m_status = u"Uppladdat. "_s + intText(report.pendingRemote)
            + u" serverändring(ar) hämtas när du öppnar Alla kretskort."_s;
    } else {
        m_status = u"Synkad "_s + timeOfDay() + u" · "_s + intText(report.uploaded) + u" skickade, "_s
            + intText(report.downloaded + report.updatedLocally) + u" hämtade."_s;
    }
}

Task<std::optional<PcbSyncReport>> PcbSyncScheduler::syncBoards()
{
    // An automatic sync may have started while the user was asked.
    const auto turn = co_await m_turns.enter();
    // Tested after the wait, since the server may have been taken away during it.
    if (!m_api)
        co_return std::nullopt;
    const auto running = beginSync();

    std::optional<PcbSyncReport> report;
    QString failure;
    try {
        report = co_await PcbSyncService(*m_api, m_projectId).sync(!m_client.hasOpenBoard());
    } catch (const Error& error) {
        failure = error.message();
    }
    // Loaded after a failure as well, because some boards may have come over before it.
    co_await m_client.load();
    if (!report) {
        m_owner.showMessage(joinSentences(u"PCB-synk stoppad: "_s + failure, u"Redan överförda kort är kvar."_s));
        co_return std::nullopt;
    }
    m_paused = false;
    m_conflicts = report->conflicts;
    m_status = m_conflicts > 0 ? intText(m_conflicts) + u" konflikt(er) behöver kontrolleras."_s
                               : u"Synkad "_s + timeOfDay() + u'.';
    co_return report;
}

} // namespace dizur
