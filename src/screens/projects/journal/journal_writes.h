#pragma once

#include "models/projects/journal_draft_block.h"
#include "screens/projects/project_workspace.h"

// The changes to a journal that need the server. Each tells the user of its own failure.
namespace dizur {

/// Stores a new segment with its pictures and reloads. False, with nothing stored, when it fails or the workspace is
/// busy.
Task<bool> saveJournalSegment(ProjectWorkspace& workspace, QString entryType, QList<JournalDraftBlockData> blocks);

Task<> editJournalSegment(ProjectWorkspace& workspace, JournalEntry entry);
Task<> deleteJournalSegment(ProjectWorkspace& workspace, JournalEntry entry);
/// Moves the entry at `from` so that it ends up at `to`.
Task<> reorderJournal(ProjectWorkspace& workspace, qsizetype from, qsizetype to);

} // namespace dizur
