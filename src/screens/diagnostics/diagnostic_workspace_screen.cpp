/*
 * Puts the circuit boards and the diagnostic plan side by side under one header, and passes events
 * between them. The board screen reports through the callbacks of a PcbHost, which forward to the
 * context's board and visual-step handlers; in return it reads its guidance from the workspace's
 * BoardWork. The workspace also decides which panes are visible. Syncing begins in start(), is
 * prompted again when the app comes to the foreground or the server returns, and ends in
 * onClosed().
 */
#include "screens/diagnostics/diagnostic_workspace_screen.h"

#include "core/lists.h"
#include "screens/diagnostics/diagnostic_context.h"
#include "screens/pcb/pcb_workspace_screen.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/split_view.h"
#include "widgets/kit/window.h"

namespace dizur {

namespace {

// Counts the changed sessions at each call, so the number follows the list that a save or a sync
// has reloaded.
QString modeLine(const DiagnosticWorkspace& workspace)
{
    if (!workspace.hasServer())
        return u"Lokal lagring – ingen serverkoppling i detta läge."_s;
    return intText(std::ranges::count_if(workspace.sessions(), &SessionFile::isDirty))
        + u" sessioner väntar på synk · lokala kopior bevaras alltid."_s;
}

View titleRow(DiagnosticContext& context)
{
    DiagnosticWorkspace& workspace = context.workspace;
    const View newSession =
        filledButton(u"Ny session"_s, Icon::Add, [&context] { return context.editors.newSession(); })
            .tooltip(u"Starta en ny felsökningssession i projektet"_s)
            .disabledWhen(context.syncing());
    // Built in any case but placed in the row only with a server, since syncNow() does nothing
    // without one.
    const View sync = outlinedButton(u"Synkronisera nu"_s, Icon::Sync, [&workspace] { return workspace.syncNow(); })
                          .tooltip(u"Synka mätplaner och sessioner med servern"_s)
                          .busyWhile(context.syncing());
    return row().stackBelow(560).of({
        column().gap(2).grow().of({
            title(u"Mätplaner & felsökning"_s),
            caption([&workspace] { return modeLine(workspace); }),
        }),
        row({newSession, onlyIf(workspace.hasServer(), sync)}),
    });
}

View sessionChoice(DiagnosticContext& context)
{
    DiagnosticWorkspace& workspace = context.workspace;
    // A changed session is marked behind its title: "Pump" becomes "Pump • lokalt ändrad" until it
    // is listed as unchanged. The option's value is the id, so equal titles do not get mixed up.
    const auto option = [](const SessionFile& file) {
        const DiagnosticSession session = file.session();
        return Option<QString>{session.id(), session.title() + (file.isDirty() ? u" • lokalt ändrad"_s : QString())};
    };
    // Reads the id from the workspace, but a choice goes through the context's board handler and
    // not straight to select().
    const auto selected = bound(
        [&workspace] { return workspace.selectedId(); }, [&context](QString id) { context.board.selectSession(id); });
    const auto options = [&workspace, option] { return mapped(workspace.sessions(), option); };
    const auto hasNone = [&workspace] { return workspace.sessions().isEmpty(); };
    return dropdown(u"Felsökningssession"_s, selected, options).hiddenWhen(hasNone);
}

View viewChoice(DiagnosticWorkspace& workspace)
{
    // The inner lambdas capture `view` by value, as they run long after this call has returned.
    // Each chip compares the workspace's view with its own, so the marked chip follows a change
    // made elsewhere, such as by revealBoard().
    const auto choice = [&workspace](DiagnosticView view, const QString& label, const QString& tooltip) {
        const auto show = [&workspace, view] { workspace.view = view; };
        const auto isShown = [&workspace, view] { return workspace.view == view; };
        return chip(label, Icon::None, show).selectedWhen(isShown).tooltip(tooltip);
    };
    return wrap({
        choice(DiagnosticView::Split, u"Delad vy"_s, u"Visa både kretskort och mätplan sida vid sida"_s),
        choice(DiagnosticView::Pcb, u"Fokus: kretskort"_s, u"Ge kretskortet hela arbetsytan tillfälligt"_s),
        choice(DiagnosticView::Plan, u"Fokus: mätplan"_s, u"Ge mätplanen hela arbetsytan tillfälligt"_s),
    });
}

View header(DiagnosticContext& context)
{
    DiagnosticWorkspace& workspace = context.workspace;
    const View status = text([&workspace] { return workspace.status(); }).color(Tone::Primary).selectable();
    return column().gap(4).padding({16, 8}).of({
        titleRow(context),
        // It keeps its line while empty, so that the photo stays in place when a sync clears it.
        panel(status).minHeight(20),
        row({sessionChoice(context), viewChoice(workspace)}).stackBelow(600),
    });
}

PcbHost pcbHost(DiagnosticContext& context)
{
    const BoardWork& work = context.workspace.work;
    // Returned as a function, so that the board reads the current work each time it asks. The last
    // two values say whether a click is to choose a point, and whether that is for a visual step.
    const auto guidance = [&work] {
        return PcbGuidance{
            work.boardToOpen, work.highlights, work.pendingSlot.has_value(), work.visualStep.has_value()};
    };
    // The same click means different things: while a visual step is being made it supplies one of
    // that step's points, otherwise it goes to the ordinary board handling. The test is made at
    // the click, not when the host is built.
    const auto pointSelected = [&context, &work](PcbPointSelected point) {
        return work.visualStep ? context.visualStep.pointSelected(point) : context.board.pointSelected(point);
    };
    return {
        .guidance = guidance,
        .onMeasurementCreated = [&context](
                                    PcbMeasurementCreated made) { return context.board.measurementCreated(made); },
        .onPointSelected = pointSelected,
        .onStartVisualStep = [&context](PcbVisualStepRequest request) { return context.visualStep.start(request); },
        .onCancelVisualStep = [&context] { context.visualStep.cancel(); },
    };
}

// The board is the left pane and the plan the right one, in the order that splitView() gets them
// below.
Panes panesOf(DiagnosticView view)
{
    if (view == DiagnosticView::Split)
        return Panes::Both;
    return view == DiagnosticView::Pcb ? Panes::Left : Panes::Right;
}

// At a width of 1000 the ratio gives the board 600 and the plan 400, the divider aside. The two
// minimum widths add up to 600, so both fit from the 620 where the panes are first shown together.
constexpr SplitRule boardBesidePlan{
    .bothFrom = 620, .ratio = 0.6, .minRatio = 0.35, .maxRatio = 0.78, .minLeft = 340, .minRight = 260};

} // namespace

// The context is made first because the callbacks and views in the body all refer to it. It is on
// the heap, so its address stays the same for them.
DiagnosticWorkspaceScreen::DiagnosticWorkspaceScreen(
    Id projectId, const std::optional<ApiService>& api, bool withoutServer)
    : m_context(std::make_unique<DiagnosticContext>(*this, projectId, api))
{
    DiagnosticWorkspace& workspace = m_context->workspace;
    sizing.fillsWidth = sizing.fillsHeight = true;
    // Quiet, so that returning to the app does not announce each ordinary sync. Without a server,
    // or during a sync, it does nothing.
    onForeground([&workspace] { return workspace.syncSilently(); });
    // The shell has found the server again: a sync that could not reach it need not wait for its next turn.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [&workspace] { return workspace.syncUnreached() ? workspace.syncSilently() : ready(); });

    // True from construction until the first load() ends, whether that succeeds or fails. Later
    // reloads do not set it again, so they leave the panes in view.
    const auto loading = [&workspace] { return workspace.isLoading(); };
    const auto panes = [&workspace] { return panesOf(workspace.view); };
    PcbHost host = pcbHost(*m_context);
    host.withoutServer = withoutServer;
    const View boards = make<PcbWorkspaceScreen>(projectId, api, host);
    // The board handler needs the actual screen to act on, not just its view. The cast holds
    // because make() has just built this type.
    m_context->board.showOn(static_cast<PcbWorkspaceScreen*>(boards.widget()));
    setBody(column().gap(0).of({
        header(*m_context),
        divider(),
        loadingState().visibleWhen(loading),
        splitView(boards, diagnosticPlanPanel(*m_context), panes, boardBesidePlan).hiddenWhen(loading),
    }));
}

// Defined here because the header only declares DiagnosticContext, and unique_ptr needs the
// complete type to delete it.
DiagnosticWorkspaceScreen::~DiagnosticWorkspaceScreen() = default;

Task<> DiagnosticWorkspaceScreen::start()
{
    return m_context->workspace.start();
}

// Stops both the repeating sync and the one that waits after a save.
void DiagnosticWorkspaceScreen::onClosed()
{
    m_context->workspace.stop();
}

} // namespace dizur
