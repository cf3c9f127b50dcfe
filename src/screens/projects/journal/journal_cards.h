#pragma once

#include "screens/projects/project_workspace.h"

namespace dizur {

View journalEntryCard(ProjectWorkspace& workspace, const JournalEntry& entry);
/// An entry of the read copy, which cannot be changed.
View offlineJournalCard(ProjectWorkspace& workspace, const JournalEntry& entry);
/// The search's current hit in the text around it.
View journalSearchResult(ProjectWorkspace& workspace);

} // namespace dizur
