#pragma once

#include "screens/diagnostics/diagnostic_editors.h"
#include "screens/diagnostics/step_board_actions.h"
#include "screens/diagnostics/visual_step_actions.h"

namespace dizur {

/// What the views of one diagnostic workspace share.
struct DiagnosticContext {
    DiagnosticContext(Surface& screen, Id projectId, std::optional<ApiService> api)
        : workspace(screen, projectId, std::move(api)),
          editors(screen, workspace),
          board(screen, workspace),
          visualStep(screen, workspace)
    {
    }

    /// The selected session; an empty one when there is none.
    DiagnosticSession session() const { return workspace.selected().value_or(DiagnosticSession()); }
    Condition syncing() const
    {
        return [this] { return workspace.isSyncing(); };
    }

    DiagnosticWorkspace workspace;
    DiagnosticEditors editors;
    StepBoardActions board;
    VisualStepActions visualStep;
    QSet<QString> collapsedPlanIds;
};

/// The selected session, with its plans and actions.
View diagnosticPlanPanel(DiagnosticContext& context);
View measuringStepCard(DiagnosticContext& context, const QString& planId, const MeasuringStep& step);

} // namespace dizur
