#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// The questions and answers so far, as bubbles.
View aiHistory(ProjectWorkspace& workspace);

/// "Dokumentkällor" for an answer that the server numbered, from the server or from what was saved for offline use.
View sourcesButton(ProjectWorkspace& workspace, const ProjectAiMessage& message);

} // namespace dizur
