#pragma once

#include "screens/diagnostics/diagnostic_form.h"
#include "screens/diagnostics/diagnostic_workspace.h"

namespace dizur {

/// Makes sessions, and edits the selected one. Every refusal and failure goes to the status line.
class DiagnosticEditors {
public:
    DiagnosticEditors(Surface& screen, DiagnosticWorkspace& workspace) : m_screen(screen), m_workspace(workspace) {}

    Task<> newSession() { return editSession(std::nullopt); }
    Task<> editSession(std::optional<DiagnosticSession> before);
    /// These two make a new one when the session has none with that id.
    Task<> editPlan(DiagnosticSession before, QString planId = {});
    Task<> editStep(DiagnosticSession before, StepAddress address);
    Task<> addAction(DiagnosticSession before);
    Task<> addReading(DiagnosticSession before, StepAddress address);
    Task<> changeStepStatus(DiagnosticSession before, StepAddress address, QString status);

private:
    using Apply = Callback<DiagnosticSession(const Json& entered)>;

    /// Shows the form, and saves what `apply` makes of it.
    Task<> edit(std::optional<DiagnosticSession> before, DiagnosticForm form, Apply apply);

    Surface& m_screen;
    DiagnosticWorkspace& m_workspace;
};

} // namespace dizur
