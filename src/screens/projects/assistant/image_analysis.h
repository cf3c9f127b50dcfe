#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// Asks for a question about one picture, sends it as a turn of the project's chat, and shows the answer or the
/// failure. Does nothing unless the workspace is online and idle.
Task<> analyzeProjectImage(ProjectWorkspace& workspace, ProjectImage image);

} // namespace dizur
