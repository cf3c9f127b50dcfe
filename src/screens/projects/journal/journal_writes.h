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
/// Moves the entry `dragged` to where `onto` is, once the moves before it have been answered.
Task<> reorderJournal(ProjectWorkspace& workspace, std::optional<Id> dragged, std::optional<Id> onto);

} // namespace dizur
