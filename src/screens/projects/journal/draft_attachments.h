#pragma once

#include "models/projects/journal_draft.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The grid of a draft's attachments, with what can be done to one or to those ticked. Hidden while there are none.
View draftAttachments(Surface& opener, JournalDraft& draft, Condition busy);

} // namespace dizur
