/*
 * Declares the assistant's view for server mode and the offline one.
 */
#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

View aiChatView(ProjectWorkspace& workspace);
View offlineAiChatView(ProjectWorkspace& workspace);

} // namespace dizur
