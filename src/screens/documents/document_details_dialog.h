#pragma once

#include "models/documents/technical_document.h"
#include "widgets/kit/dialog.h"

namespace dizur {

struct DocumentCommand {
    enum class Kind {
        Open,
        Edit,
        Revisions,
        Attach,
        Detach,
        SaveOffline,
        SaveOfflineRevisions,
        SaveOfflinePageText,
        OpenOffline,
    };

    Kind kind;
    /// For Detach.
    DocumentLink link;
};

/// Shows a document. Each of its buttons closes it with a command, for the screen to carry out.
class DocumentDetailsDialog : public DialogOf<DocumentCommand> {
public:
    DocumentDetailsDialog(TechnicalDocument document, Condition canAct);

private:
    Action command(DocumentCommand::Kind kind, const DocumentLink& link = {});
    View facts() const;
    View offlineButtons();
    View links();
    View sources() const;

    TechnicalDocument m_document;
    Condition m_canAct;
};

} // namespace dizur
