#pragma once

#include "screens/pcb/pcb_board_actions.h"
#include "screens/pcb/pcb_point_actions.h"
#include "widgets/kit/surface.h"
#include "widgets/pcb/photo_memory.h"

namespace dizur {

/// What the views of one PCB workspace screen share.
struct PcbContext {
    PcbContext(Surface& screen, Id projectId, PcbHost host)
        : screen(screen), host(std::move(host)), workspace(screen, projectId)
    {
    }

    Surface& screen;
    const PcbHost host;
    PcbWorkspace workspace;
    PhotoMemory photos;
    PcbBoardActions boards{screen, workspace, photos};
    PcbQuickActions quick{screen, workspace};
    PcbPointActions points{screen, workspace, quick, host};

    Condition busy() const
    {
        return [this] { return workspace.isBusy(); };
    }
};

/// A card for each board.
View pcbOverview(PcbContext& pcb);

// The rest show the open board.

View pcbBoardPage(PcbContext& pcb);
View pcbToolbar(PcbContext& pcb);
View pcbQuickToolbar(PcbContext& pcb);
/// One photo, both side by side, or one over the other.
View pcbViewArea(PcbContext& pcb);

/// Changes the view. One that has not been zoomed yet takes over the zoom of the one before.
void switchPcbView(PcbContext& pcb, PcbView view);

} // namespace dizur
