#pragma once

#include "core/task_owner.h"
#include "platform/clock.h"
#include "services/diagnostics/diagnostic_store.h"
#include "services/diagnostics/diagnostic_sync_service.h"

namespace dizur {

enum class DiagnosticView { Split, Pcb, Plan };

/// A step that is being made by clicking its two points on a board.
struct VisualStep {
    QString sessionId;
    QString planId;
    /// The board, and point A once it has been chosen.
    PcbTarget target;
    QString pointAName;
};

/// What the user is doing on the board. None of it is stored.
struct BoardWork {
    /// New measurements are linked to this step. While a visual step is made, it has only the plan.
    StepAddress active;
    /// The point that the next click on the board chooses.
    std::optional<PointSlot> pendingSlot;
    std::optional<VisualStep> visualStep;
    QString boardToOpen;
    QSet<QString> highlights;

    bool hasActiveStep() const { return !active.stepId.isEmpty(); }
};

/// The troubleshooting sessions of one project as a screen holds them: it lists, saves and syncs them.
class DiagnosticWorkspace {
public:
    DiagnosticWorkspace(TaskOwner& owner, Id projectId, std::optional<ApiService> api);

    /// Loads, syncs, and goes on syncing until stop().
    Task<> start();
    void stop();

    const DiagnosticStore& store() const { return m_store; }
    bool hasServer() const { return m_api.has_value(); }
    bool isLoading() const { return m_loading; }
    bool isSyncing() const { return bool(m_syncing); }

    const QList<SessionFile>& sessions() const { return m_sessions; }
    /// Why the last load could not list the sessions on this computer; empty when it could. The list read before stays.
    const QString& sessionsFailure() const { return m_sessionsFailure; }
    const QString& selectedId() const { return m_selectedId; }
    /// As it was last listed.
    std::optional<DiagnosticSession> selected() const;
    /// Ends the work on the board, which stays open.
    void select(const QString& sessionId);

    /// What the linked measurement reads, if this computer has it.
    std::optional<QString> labelOf(const PcbLink& link) const;
    /// Why the last load could not read the measurements on the project's boards; empty when it could.
    const QString& labelsFailure() const { return m_labelsFailure; }

    /// The screen's one line of messages.
    const QString& status() const { return m_status; }
    void notice(const QString& message) { m_status = message; }

    /// Tells whether it could; the status says why not.
    Task<bool> load(QString sessionToSelect = {});
    /// `before` is the session that the edit started from; nothing for a new one. The status tells the outcome.
    Task<bool> save(DiagnosticSession session, std::optional<DiagnosticSession> before);
    /// As save(), but a failure is thrown, for a form that shows it and keeps what was typed.
    Task<> store(DiagnosticSession session, std::optional<DiagnosticSession> before);

    /// These do nothing without a server, or during a sync. The silent one reports only conflicts and failures.
    Task<> syncNow() { return sync(false); }
    Task<> syncSilently() { return sync(true); }
    /// The last sync did not reach the server.
    bool syncUnreached() const { return m_syncUnreached; }

    /// Leaves the view that hides the board.
    void revealBoard();
    /// Opens the board of the step's points, and highlights them.
    void focusStepPoints(const MeasuringStep& step, const QString& preferredBoardId = {});

    DiagnosticView view = DiagnosticView::Split;
    BoardWork work;

private:
    Task<> sync(bool silent);

    TaskOwner& m_owner;
    Id m_projectId;
    std::optional<ApiService> m_api;
    DiagnosticStore m_store;
    QList<SessionFile> m_sessions;
    QString m_sessionsFailure;
    QHash<QString, QString> m_labelByLinkKey;
    QString m_labelsFailure;
    QString m_selectedId;
    QString m_status;
    bool m_loading = true;
    BusyFlag m_syncing;
    bool m_syncUnreached = false;
    TaskQueue m_loads;
    Timer m_syncAfterSave;
    Timer m_periodicSync;
};

} // namespace dizur
