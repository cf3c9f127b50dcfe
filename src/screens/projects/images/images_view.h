#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// The section "Bilder": online, on the read copy and in local mode.
View imagesView(ProjectWorkspace& workspace);

/// Lays a cross that deletes the image over the content's corner, while the mouse is there and the project is online.
AnyView withDeleteCross(ProjectWorkspace& workspace, const ProjectImage& image, const View& content, int inset = 2);

} // namespace dizur
