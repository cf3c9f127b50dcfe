#pragma once

#include "screens/diagnostics/diagnostic_workspace.h"
#include "screens/pcb/pcb_workspace_screen.h"
#include "widgets/kit/surface.h"

#include <QPointer>

namespace dizur {

/// Ties the steps of the selected session to the boards: their planned points, and their links to measurements.
class StepBoardActions {
public:
    StepBoardActions(Surface& screen, DiagnosticWorkspace& workspace) : m_screen(screen), m_workspace(workspace) {}

    /// The boards beside the plan, which show the points of the steps.
    void showOn(PcbWorkspaceScreen* boards) { m_boards = boards; }

    /// Makes it the step that new measurements are linked to, and shows its points, once what is typed or picked on
    /// another open board, which gives way to the step's, may go.
    Task<> activate(QString planId, MeasuringStep step, QString preferredBoardId = {});
    /// Also lets the next click on the board choose one of its planned points, once what is typed in the board's quick
    /// search, which gives way to the choice, may go.
    Task<> pickPoint(QString planId, MeasuringStep step, PointSlot slot);
    /// Selects another session. The points of its step are then no longer shown, and the board that showed them comes
    /// back, so it asks as activate() does.
    void selectSession(const QString& sessionId);

    Task<> linkPcb(DiagnosticSession before, StepAddress address);
    Task<> unlinkPcb(DiagnosticSession before, StepAddress address, QString linkKey);

    Task<> measurementCreated(PcbMeasurementCreated made);
    Task<> pointSelected(PcbPointSelected point);

private:
    void show(const QString& planId, const MeasuringStep& step, const QString& preferredBoardId = {});
    /// Whether the boards may show the points of `step`: asks when another board would take the place of an open one
    /// that holds unsaved input.
    Task<bool> mayShowPointsOf(const MeasuringStep& step, const QString& preferredBoardId);
    Task<bool> mayOpenBoard(QString boardId);
    Task<> selectSessionWhenAgreed(QString sessionId);
    Task<> chooseLinks(DiagnosticSession before, StepAddress address);
    Task<> linkToActiveStep(DiagnosticSession before, PcbLink link);

    Surface& m_screen;
    DiagnosticWorkspace& m_workspace;
    QPointer<PcbWorkspaceScreen> m_boards;
};

} // namespace dizur
