#pragma once

#include "models/projects/journal_draft_block.h"
#include "screens/projects/project_workspace.h"

// The changes to a journal that need the server. Each tells the user of its own failure.
namespace dizur {

/// What became of a new segment.
enum class SegmentSaved { Yes, No, Unknown };

/// Stores a new segment with its pictures and reloads. No, with nothing stored, when the workspace is busy or the
/// save failed; Unknown when the failure may have left it stored all the same.
Task<SegmentSaved> saveJournalSegment(
    ProjectWorkspace& workspace, QString entryType, QList<JournalDraftBlockData> blocks);

Task<> editJournalSegment(ProjectWorkspace& workspace, JournalEntry entry);
Task<> deleteJournalSegment(ProjectWorkspace& workspace, JournalEntry entry);
/// Moves the entry at `from` so that it ends up at `to`.
Task<> reorderJournal(ProjectWorkspace& workspace, qsizetype from, qsizetype to);

} // namespace dizur
