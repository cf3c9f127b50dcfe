#pragma once

#include "screens/pcb/pcb_quick_actions.h"

namespace dizur {

class PhotoMemory;

/// Turns clicks on the open board into points and measurements, and tells the host of them. A refusal fails the task
/// with its message.
class PcbPointActions {
public:
    PcbPointActions(Surface& screen, PcbWorkspace& workspace, PcbQuickActions& quick, const PcbHost& host)
        : m_screen(screen), m_workspace(workspace), m_quick(quick), m_host(host)
    {
    }

    Task<> onPoint(PcbSide photo, PcbClick click);
    Task<> onOverlayPoint(PcbClick click);
    Task<> chooseSavedPoint();
    Task<> addSharedVia(PhotoMemory* photos);

private:
    std::optional<PcbPoint> savedPointAt(const PcbClick& click, const PcbProjection& projection) const;
    /// `point` is a saved one, or a new place without an id.
    Task<> use(const PcbPoint& point);
    Task<> addPending(PcbPoint point);
    Task<> enterMeasurement(PcbPoint a, PcbPoint b);
    Task<> createStandalonePoint(PcbPoint place);
    Task<> deliverPoint(PcbBoard board, PcbPoint point);

    Surface& m_screen;
    PcbWorkspace& m_workspace;
    PcbQuickActions& m_quick;
    const PcbHost& m_host;
};

} // namespace dizur
