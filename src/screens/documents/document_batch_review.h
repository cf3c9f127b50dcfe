#pragma once

#include "models/documents/document_metadata.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Lets the user name and classify the picked files, and gives them back for import.
class DocumentBatchReview : public DialogOf<QList<DocumentImportDraft>> {
public:
    explicit DocumentBatchReview(const QList<DocumentImportDraft>& drafts);

private:
    void useTypeForAll();
    bool isReady() const;

    /// The fields are bound to its elements, which therefore never move.
    std::vector<DocumentImportDraft> m_drafts;
    QString m_typeForAll = u"manual"_s;
};

} // namespace dizur
