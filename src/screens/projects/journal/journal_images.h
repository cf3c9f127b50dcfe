#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

/// A strip of tiles, each of which opens the gallery over them all. Nothing when there are no images.
View journalImageStrip(ProjectWorkspace& workspace, const ProjectImages& images);
/// A large picture with its markings, which opens the gallery over `gallery`.
View journalInlineImage(ProjectWorkspace& workspace, const ProjectImage& image, const ProjectImages& gallery);

} // namespace dizur
