#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// The questions and answers so far, as bubbles.
View aiHistory(ProjectWorkspace& workspace);

} // namespace dizur
