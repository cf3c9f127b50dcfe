/*
 * Keeps the screen's copy of the project's sessions in step with the local store and the server.
 * Changes go through the store first, and load() then replaces the copy, so what is shown is what
 * was read back. A save schedules a silent sync, a timer repeats it, and a sync ends with another
 * load(). start() sets the timer going and stop() ends both timers.
 */
#include "screens/diagnostics/diagnostic_workspace.h"

#include "core/text.h"
#include "services/api/server_reachability.h"

namespace dizur {

namespace {

// Conflicts are reported even by a silent sync. A silent one without them gives an empty text,
// which clears the status line, so "Sparat lokalt." disappears once the sync after the save is
// done.
QString outcomeText(const DiagnosticSyncReport& report, bool silent)
{
    if (report.conflicts > 0)
        return report.summary() + u' ' + report.messages.join(u" | ");
    return silent ? QString() : QString(u"Synkronisering klar: "_s + report.summary());
}

} // namespace

DiagnosticWorkspace::DiagnosticWorkspace(TaskOwner& owner, Id projectId, std::optional<ApiService> api)
    : m_owner(owner), m_projectId(projectId), m_api(std::move(api)), m_store(projectId)
{
}

Task<> DiagnosticWorkspace::start()
{
    // Started before the first load, so a list that cannot be read skips the immediate sync but
    // not the later ones.
    m_periodicSync.every(120s, [this] { m_owner.run(syncSilently()); });
    if (co_await load())
        co_await syncSilently();
}

void DiagnosticWorkspace::stop()
{
    m_syncAfterSave.stop();
    m_periodicSync.stop();
}

std::optional<DiagnosticSession> DiagnosticWorkspace::selected() const
{
    for (const SessionFile& file : m_sessions) {
        if (file.session().id() == m_selectedId)
            return file.session();
    }
    return std::nullopt;
}

void DiagnosticWorkspace::select(const QString& sessionId)
{
    m_selectedId = sessionId;
    // Resets the active step, the pending slot, the visual step and the highlights at once; only
    // the board carries over.
    work = {.boardToOpen = work.boardToOpen};
}

std::optional<QString> DiagnosticWorkspace::labelOf(const PcbLink& link) const
{
    const auto label = m_labelByLinkKey.constFind(link.key());
    return label == m_labelByLinkKey.cend() ? std::nullopt : std::optional(*label);
}

Task<bool> DiagnosticWorkspace::load(QString sessionToSelect)
{
    // In turn, so that an older listing never replaces a newer one.
    const auto turn = co_await m_loads.enter();
    QList<SessionFile> sessions;
    try {
        sessions = co_await m_store.listLocal();
    } catch (const Error& error) {
        // The sessions, labels and selection are left as they were. Loading ends here too, or the
        // screen would stay in its loading state.
        m_loading = false;
        m_sessionsFailure = error.message();
        notice(u"Kunde inte läsa lokala sessioner: "_s + error.message());
        co_return false;
    }
    m_sessionsFailure.clear();
    QString choicesFailure;
    const auto choices = co_await orNothing(m_store.pcbMeasurementChoices(), &choicesFailure);

    // Nothing is awaited from here on, so labels, sessions and selection change together. If the
    // choices could not be read, the labels end up empty but the sessions are still listed.
    m_labelsFailure = choicesFailure;
    m_labelByLinkKey.clear();
    for (const PcbMeasurementChoice& choice : choices.value_or(QList<PcbMeasurementChoice>()))
        m_labelByLinkKey.insert(choice.link.key(), choice.label);
    m_sessions = sessions;
    m_selectedId = orElse(sessionToSelect, m_selectedId);
    // The chosen session may be gone from the new list; the first one then takes its place. On an
    // empty list value(0) gives a default SessionFile instead of reading out of range.
    if (!selected())
        m_selectedId = m_sessions.value(0).session().id();
    m_loading = false;
    co_return true;
}

Task<bool> DiagnosticWorkspace::save(DiagnosticSession session, std::optional<DiagnosticSession> before)
{
    if (const auto failure = co_await failureOf(store(session, before))) {
        notice(failure->message());
        co_return false;
    }
    co_return true;
}

Task<> DiagnosticWorkspace::store(DiagnosticSession session, std::optional<DiagnosticSession> before)
{
    co_await m_store.saveLocal(session, before);
    notice(u"Sparat lokalt."_s);
    co_await load(session.id());
    if (m_owner.isShown())
        m_syncAfterSave.once(4s, [this] { m_owner.run(syncSilently()); });
}

Task<> DiagnosticWorkspace::sync(bool silent)
{
    // The flag is held until this coroutine ends, so the reload after the sync counts as syncing
    // too, and a timer firing meanwhile returns here.
    if (!m_api || m_syncing || !m_owner.isShown())
        co_return;
    const auto syncing = m_syncing.hold();
    QString outcome;
    try {
        outcome = outcomeText(co_await DiagnosticSyncService(m_projectId, m_api).sync(), silent);
        m_syncUnreached = false;
    } catch (const Error& error) {
        // A server that answered was reached, whatever it said.
        m_syncUnreached = isUnreached(error);
        outcome = (m_syncUnreached ? u"Servern kunde inte nås. "_s : u"Synken misslyckades. "_s)
            + u"Dina mätplaner är sparade lokalt. "_s + error.message();
    }
    // After a failure too: it may have replaced a session first, and every edit of the old copy would be refused.
    if (m_owner.isShown() && co_await load())
        notice(outcome);
}

void DiagnosticWorkspace::revealBoard()
{
    if (view == DiagnosticView::Plan)
        view = DiagnosticView::Split;
}

void DiagnosticWorkspace::focusStepPoints(const MeasuringStep& step, const QString& preferredBoardId)
{
    // A step without points keeps the open board and clears the highlights.
    const StepPoints points = step.points(preferredBoardId).value_or(StepPoints{work.boardToOpen, {}});
    work.boardToOpen = points.boardId;
    work.highlights = points.pointIds;
}

} // namespace dizur
