#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// The section "Video", online and in local mode.
View videosView(ProjectWorkspace& workspace);
View offlineVideosView(ProjectWorkspace& workspace);

} // namespace dizur
