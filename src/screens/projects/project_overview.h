#pragma once

#include "screens/projects/project_workspace.h"
#include "widgets/kit/buttons.h"

namespace dizur {

View projectOverview(ProjectWorkspace& workspace);
View offlineProjectOverview(ProjectWorkspace& workspace);

/// Does nothing in local mode.
Task<> editProject(ProjectWorkspace& workspace);
/// Saves the project's read copy with its pictures.
ButtonView prepareOfflineButton(ProjectWorkspace& workspace);

} // namespace dizur
