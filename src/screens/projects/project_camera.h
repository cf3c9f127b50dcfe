#pragma once

#include "screens/projects/project_workspace.h"
#include "widgets/media/workshop_camera_dialog.h"

namespace dizur {

/// What every camera of a project offers: markings, work videos, and publishing once the photos are stored.
CameraOptions projectCameraOptions(ProjectWorkspace& workspace);

} // namespace dizur
