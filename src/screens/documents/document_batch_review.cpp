/*
 * Lets the user edit the drafts of a PDF import in place: the cards and the common type write into
 * the dialog's own copies, and accepting returns those as a list. The import button works only
 * while isReady() holds.
 */
#include "screens/documents/document_batch_review.h"

#include "screens/documents/document_type_options.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

View draftCard(DocumentImportDraft* draft)
{
    return card().padding(12).of(column({
        text(draft->fileName).medium(),
        row()
            .alignItems(Qt::AlignTop)
            .of({
                textField(u"Dokumentnamn"_s, draft->title).maxLength(maxDocumentTitleLength),
                dropdown(u"Dokumenttyp"_s, draft->type, documentTypeOptions()).width(240),
            }),
    }));
}

} // namespace

DocumentBatchReview::DocumentBatchReview(const QList<DocumentImportDraft>& drafts)
    : m_drafts(drafts.begin(), drafts.end())
{
    QList<DocumentImportDraft*> rows;
    // The rows point into m_drafts, so the drafts must stay where they are as long as the list
    // shows them.
    for (DocumentImportDraft& draft : m_drafts)
        rows.append(&draft);

    const auto accept = [this] { finish({m_drafts.begin(), m_drafts.end()}); };
    setTitle(u"Importera PDF ("_s + intText(drafts.size()) + u')');
    setSize(698, 540);
    setBody(column().padding({24, 0}).of({
        text(u"Originalfilerna lämnas orörda. Identiskt innehåll återanvänds utan att befintlig metadata ersätts."_s)
            .muted(),
        row({
            dropdown(u"Gemensam dokumenttyp"_s, m_typeForAll, documentTypeOptions()),
            textButton(u"Använd för alla"_s, [this] { useTypeForAll(); }),
        }),
        virtualList(rows, draftCard).padding(0),
    }));
    setActions({
        cancelButton(),
        filledButton(u"Importera och spara"_s, accept).enabledWhen([this] { return isReady(); }),
    });
}

void DocumentBatchReview::useTypeForAll()
{
    // Overwrites types picked on single cards too; a card changed afterwards keeps its own.
    for (DocumentImportDraft& draft : m_drafts)
        draft.type = m_typeForAll;
}

bool DocumentBatchReview::isReady() const
{
    // all_of is true for an empty list, hence the separate check.
    return !m_drafts.empty() && std::ranges::all_of(m_drafts, &DocumentImportDraft::hasValidTitle);
}

} // namespace dizur
