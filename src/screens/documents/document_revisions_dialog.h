#pragma once

#include "models/documents/revision_group.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Shows a revision group, and gives the change that the user asks for.
class DocumentRevisionsDialog : public DialogOf<RevisionChoice> {
public:
    DocumentRevisionsDialog(const RevisionGroup& group, const QList<TechnicalDocument>& candidates);

private:
    View memberRow(const TechnicalDocument& member, bool isActive);
    View candidateRow(const TechnicalDocument& candidate);
};

/// Shows the history that was last saved offline, or that there is none.
Task<> showSavedRevisions(Surface* screen, std::optional<RevisionGroup> history);

} // namespace dizur
