#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

View journalSection(ProjectWorkspace& workspace);
/// The read copy's journal, where only new notes can be written.
View offlineJournalSection(ProjectWorkspace& workspace);

} // namespace dizur
