#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// Gathers the whole project, lays it out off the UI thread and offers the file. Tells the user how it went.
Task<> exportProjectPdf(ProjectWorkspace& workspace);

View exportPdfButton(ProjectWorkspace& workspace);

} // namespace dizur
