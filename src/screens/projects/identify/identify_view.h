/*
 * Declares the function that builds the component identification page.
 */
#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

View identifyView(ProjectWorkspace& workspace);

} // namespace dizur
