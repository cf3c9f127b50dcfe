#pragma once

#include "screens/diagnostics/diagnostic_workspace.h"
#include "screens/pcb/pcb_host.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// Ties the steps of the selected session to the boards: their planned points, and their links to measurements.
class StepBoardActions {
public:
    StepBoardActions(Surface& screen, DiagnosticWorkspace& workspace) : m_screen(screen), m_workspace(workspace) {}

    /// Makes it the step that new measurements are linked to, and shows its points.
    void activate(const QString& planId, const MeasuringStep& step, const QString& preferredBoardId = {});
    /// Also lets the next click on the board choose one of its planned points, once what is typed in the board's quick
    /// search, which gives way to the choice, may go.
    Task<> pickPoint(QString planId, MeasuringStep step, PointSlot slot);

    Task<> linkPcb(DiagnosticSession before, StepAddress address);
    Task<> unlinkPcb(DiagnosticSession before, StepAddress address, QString linkKey);

    Task<> measurementCreated(PcbMeasurementCreated made);
    Task<> pointSelected(PcbPointSelected point);

private:
    Task<> chooseLinks(DiagnosticSession before, StepAddress address);
    Task<> linkToActiveStep(DiagnosticSession before, PcbLink link);

    Surface& m_screen;
    DiagnosticWorkspace& m_workspace;
};

} // namespace dizur
