#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// The stock that was taken for the project and put back, with what it cost.
View consumptionView(ProjectWorkspace& workspace);
View offlineConsumptionView(ProjectWorkspace& workspace);

} // namespace dizur
