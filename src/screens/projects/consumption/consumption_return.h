#pragma once

#include "models/projects/consumption_row.h"
#include "screens/projects/project_workspace.h"

namespace dizur {

/// Asks how many of the units that the row took go back to their lot, books that, and tells how it went.
Task<> returnConsumption(ProjectWorkspace& workspace, ConsumptionRow row);

} // namespace dizur
