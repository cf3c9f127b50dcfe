#pragma once

#include "screens/projects/project_workspace.h"

// The ways from a project to the workshop's other tools.
namespace dizur {

/// Opens the BOM check for this project, and reloads when that closes.
Task<> openProjectBom(ProjectWorkspace& workspace);

/// Lists the 3D projects that are linked to this one, and opens the one that is chosen.
Task<> showRelatedThreeDProjects(ProjectWorkspace& workspace);

} // namespace dizur
