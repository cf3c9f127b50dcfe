#pragma once

#include "models/pcb/pcb_markers.h"
#include "screens/pcb/pcb_host.h"
#include "screens/pcb/pcb_sync_scheduler.h"
#include "services/pcb/pcb_board_list.h"

namespace dizur {

enum class PcbView { Front, Back, Overlay, Split };
enum class PcbToolbarMode { Full, Compact, Focus };
/// What a click on a photo does, outside a quick search.
enum class PcbTool { None, Measure, SelectPoint };

/// The quick search that is going on.
struct QuickMode {
    QString scanId;
    /// The place that the next result is for.
    std::optional<PcbPoint> current;
};

/// The state of a project's PCB workspace: its boards, which one is open, and how it is being worked on.
/// Boards are values. Keep a board's id across a wait, and fetch the board again before changing it.
class PcbWorkspace : public PcbSyncScheduler::Client {
public:
    PcbWorkspace(TaskOwner& owner, Id projectId);

    PcbDisplay display;
    /// A click never reuses a saved point.
    bool alwaysNewPoint = false;
    /// The picks A and B of the measuring mode.
    QList<PcbPoint> picks;
    std::optional<QuickMode> quick;

    double overlayOpacity = 0.55;
    bool overlayToolsOpen = false;
    /// Where a click on the overlay puts a new point.
    PcbSide newPointSide = PcbSide::Front;

    /// Held while photos are copied.
    BusyFlag fileWork;

    PcbSyncScheduler& sync() { return m_sync; }
    const PcbRepository& repository() const { return m_list.repository(); }
    bool isLoading() const { return m_loading; }
    bool isBusy() const override { return fileWork || m_sync.isRunning(); }

    Task<> load() override;
    Task<> loadQuietly() override;

    const QList<PcbBoard>& boards() const { return m_list.boards(); }
    /// Throws when there is no such board.
    PcbBoard board(const QString& id) const;
    /// Takes the board into the list and saves the list. A failure is shown, and the change then stays in memory.
    Task<bool> persist(PcbBoard board);
    /// Puts back in memory the board as it was before a change whose save failed.
    void restore(const PcbBoard& board) { m_list.putBack(board); }
    /// A change whose save failed stays in memory until a later save writes it, and would be lost on leaving.
    bool holdsUnsavedChanges() const { return m_list.holdsUnsavedChanges(); }

    bool hasOpenBoard() const override { return m_openId && m_list.find(*m_openId); }
    bool isOpen(const QString& id) const { return m_owner.isShown() && m_openId == id; }
    /// An empty record on the overview.
    PcbBoard openBoard() const;
    void selectBoard(const PcbBoard& board, std::optional<PcbView> preferredView = {});
    void showOverview();

    PcbView view() const { return m_view; }
    void setView(PcbView view) { m_view = view; }
    /// The photo that the toolbar's photo actions are for.
    PcbSide sideInView() const { return m_view == PcbView::Back ? PcbSide::Back : PcbSide::Front; }

    PcbToolbarMode toolbarMode() const { return m_toolbarMode; }
    void changeToolbarMode(PcbToolbarMode mode);

    PcbTool tool() const { return m_tool; }
    void setTool(PcbTool tool);
    /// Whether a click on a photo means anything.
    bool takesClicks() const { return m_tool != PcbTool::None || quick; }
    std::optional<QuickScan> quickScan() const;
    PcbMarkerSource markerSource() const;

    const PcbGuidance& guidance() const { return m_guidance; }
    void follow(const PcbGuidance& guidance);
    /// Whether a guidance that asks for `boardId` would open that board in the place of another open one, and so
    /// take what is typed or picked on that one with it.
    bool wouldLeaveOpenBoardFor(const QString& boardId) const;

private:
    void focusRequestedBoard();

    TaskOwner& m_owner;
    PcbBoardList m_list;
    PcbSyncScheduler m_sync;
    PcbGuidance m_guidance;
    bool m_loading = true;
    bool m_hasLoaded = false;
    std::optional<QString> m_openId;
    PcbView m_view = PcbView::Front;
    PcbToolbarMode m_toolbarMode;
    PcbTool m_tool = PcbTool::None;
};

PcbView viewOf(PcbSide photo);

} // namespace dizur
