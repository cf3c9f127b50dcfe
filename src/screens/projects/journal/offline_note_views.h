#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

View offlineJournalComposer(ProjectWorkspace& workspace);
/// The notes that wait to be sent. Hidden while there are none.
View localJournalQueuePanel(ProjectWorkspace& workspace);

} // namespace dizur
