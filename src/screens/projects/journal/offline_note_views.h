#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

View offlineJournalComposer(ProjectWorkspace& workspace);
/// The notes that wait to be sent. Hidden while there are none.
View localJournalQueuePanel(ProjectWorkspace& workspace);

/// Reads the project anew from the read copy. A load that finds the server puts the online journal in the place of the
/// read copy's composer, so a note that is still being written there only goes when the user agrees.
Task<> reloadFromReadCopy(ProjectWorkspace& workspace);

} // namespace dizur
