/*
 * Puts the PCB workspace on the screen and connects it to its surroundings. The constructor feeds
 * the API and the host's guidance into the workspace and lets a return to the foreground or of the
 * server trigger a sync; start then loads the boards, and closing stops the scheduler. Once
 * loading is over, the body shows either the overview or the open board's page, beneath a sync
 * banner unless the host runs without a server.
 */
#include "screens/pcb/pcb_workspace_screen.h"

#include "screens/pcb/pcb_context.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {

namespace {

QString resultText(const PcbSyncReport& report)
{
    if (report.messages.isEmpty())
        return report.summary();
    // join puts its separator between messages only, so the first bullet is part of the heading:
    // messages A and B become the lines "• A" and "• B".
    return report.summary() + u"\n\nBehöver uppmärksamhet:\n• "_s + report.messages.join(u"\n• ");
}

} // namespace

PcbWorkspaceScreen::PcbWorkspaceScreen(Id projectId, Value<std::optional<ApiService>> api, PcbHost host)
    : m_pcb(std::make_unique<PcbContext>(*this, projectId, std::move(host)))
{
    // The lambdas below keep this reference. It stays valid because the context is on the heap and
    // belongs to the screen.
    PcbWorkspace& workspace = m_pcb->workspace;
    sizing.fillsWidth = sizing.fillsHeight = true;
    // The API may be a function, so it is read inside the binding: the scheduler then follows a
    // change, also to no API at all.
    bind([&workspace, api] { workspace.sync().setApi(api()); });
    bind(m_pcb->host.guidance, [&workspace](const PcbGuidance& guidance) { workspace.follow(guidance); });
    onForeground([&workspace] { workspace.sync().scheduleAutoSync(2s); });
    // The shell has found the server again: a paused sync need not wait for its next turn to say so.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [&workspace] {
            if (workspace.sync().isPaused())
                workspace.sync().scheduleAutoSync(0s);
            return ready();
        });

    // Runs again when the pair of "a board is open" and its id changes. The id is needed for a
    // move straight from one board to another, where the first part stays true. Saving a change to
    // the open board alters neither, so its page is kept.
    const auto page = [this] { return m_pcb->workspace.hasOpenBoard() ? pcbBoardPage(*m_pcb) : pcbOverview(*m_pcb); };
    const auto loading = [&workspace] { return workspace.isLoading(); };
    setBody(stack({
        loadingState().visibleWhen(loading),
        column().gap(0).hiddenWhen(loading).of({
            onlyIf(!m_pcb->host.withoutServer, syncBanner()),
            rebuildOn([&workspace] { return std::pair(workspace.hasOpenBoard(), workspace.openBoard().id()); }, page)
                .grow(),
        }),
    }));
}

// Defined here because the header only forward-declares PcbContext, and unique_ptr needs the
// complete type to delete it.
PcbWorkspaceScreen::~PcbWorkspaceScreen() = default;

bool PcbWorkspaceScreen::hasUnsavedInput() const
{
    // Two things can be lost on leaving: a reading typed in the quick search, and a change whose
    // save failed.
    return m_pcb->quick.holdsTypedReading() || m_pcb->workspace.holdsUnsavedChanges();
}

bool PcbWorkspaceScreen::wouldLeaveOpenBoardFor(const QString& boardId) const
{
    return m_pcb->workspace.wouldLeaveOpenBoardFor(boardId);
}

Task<> PcbWorkspaceScreen::start()
{
    return m_pcb->workspace.load();
}

void PcbWorkspaceScreen::onClosed()
{
    m_pcb->workspace.sync().stop();
}

// The button needs an API, no copying or sync in progress, and no open board. With a board open
// the banner still reports the sync state.
View PcbWorkspaceScreen::syncBanner()
{
    PcbWorkspace& workspace = m_pcb->workspace;
    PcbSyncScheduler& sync = workspace.sync();
    const auto label = [&sync] { return sync.isRunning() ? u"Synkroniserar..."_s : u"Synkronisera nu"_s; };
    return panel()
        .background(Tone::SurfaceLow)
        .padding({12, 2})
        .of(row({
            caption([&sync] { return sync.bannerText(); }).grow(),
            textButton(label, Icon::Sync, [this] { return syncBoards(); })
                .dense()
                .tooltip(u"Synkronisera kretskort, bilder och mätvärden med servern"_s)
                .enabledWhen([&] { return sync.hasApi() && !workspace.isBusy() && !workspace.hasOpenBoard(); }),
        }));
}

Task<> PcbWorkspaceScreen::syncBoards()
{
    // Tested before the question, so nobody is asked to confirm a sync that cannot start.
    if (!m_pcb->workspace.sync().hasApi() || m_pcb->workspace.isBusy())
        throw Error(u"Synkronisering kräver serveranslutning och ledig synkprocess."_s);
    const bool confirmed = co_await confirm(*this, u"Synkronisera kretskort?"_s,
        u"Dizur kommer att överföra lokala kretskort och fotografier till servern och hämta kort som inte finns på den här datorn. Ingen lokal bild raderas. Om ett kort har ändrats på båda datorerna hoppas det över och rapporteras som konflikt. Den första uppladdningen kan ta en stund."_s,
        u"Starta synkronisering"_s);
    if (!confirmed)
        co_return;
    // Without a report there is nothing to show, and the dialog is skipped.
    if (const auto report = co_await m_pcb->workspace.sync().syncBoards()) {
        co_await ask(*this,
            {.title = u"PCB-synkronisering färdig"_s,
                .message = resultText(*report),
                .accept = u"Stäng"_s,
                .cancel = {},
                .width = 590});
    }
}

} // namespace dizur
