#pragma once

#include "screens/diagnostics/diagnostic_workspace.h"
#include "screens/pcb/pcb_host.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// Makes a step from the board's photo: a click for A, a click for B, and the step's form.
class VisualStepActions {
public:
    VisualStepActions(Surface& screen, DiagnosticWorkspace& workspace) : m_screen(screen), m_workspace(workspace) {}

    Task<> start(PcbVisualStepRequest request);
    Task<> pointSelected(PcbPointSelected point);
    void cancel();

private:
    Task<std::optional<QString>> choosePlan(DiagnosticSession session);
    Task<> describe(VisualStep draft, PcbPointSelected pointB);
    /// Sets `stored` once it is stored. A failure is thrown, for the step's form to show.
    Task<> storeStep(
        DiagnosticSession before, QString planId, MeasuringStep step, std::optional<MeasuringStep>* stored);
    void waitForB();

    Surface& m_screen;
    DiagnosticWorkspace& m_workspace;
};

} // namespace dizur
