/*
 * Edits a draft copy of a document's metadata and closes with the JSON that was sent. The
 * constructor ties the controls to the draft, and save() passes the draft's JSON to the given
 * function.
 */
#include "screens/documents/document_metadata_editor.h"

#include "screens/documents/document_type_options.h"
#include "widgets/kit/kit.h"

namespace dizur {

DocumentMetadataEditor::DocumentMetadataEditor(const TechnicalDocument& document, std::function<Task<>(Json)> send)
    : m_draft(document), m_save(std::move(send))
{
    Views fields;
    // Taken by reference, since the text field edits the text inside the draft itself.
    for (DocumentMetadataDraft::Field& field : m_draft.fields)
        fields.push_back(textField(field.label, field.text).maxLength(field.maxLength));

    setTitle(u"Redigera dokumentuppgifter"_s);
    setSize(548);
    setContent(column({
        column(fields).gap(4),
        dropdown(u"Dokumenttyp"_s, m_draft.type, documentTypeOptions()),
        caption(
            u"Originalfil, källor och lagerkopplingar ändras inte. Revision är en beskrivande uppgift, inte en ny PDF-version."_s),
        errorLine(&m_error),
    }));
    setActions({
        cancelButton(),
        filledButton(u"Spara uppgifter"_s, [this] { return save(); })
            .enabledWhen([this] { return m_draft.isValid(); })
            .busyWhile(m_saving),
    });
}

Task<> DocumentMetadataEditor::save()
{
    // Held until the coroutine ends, so the button is freed after a failure as well as after a
    // success.
    const auto saving = m_saving.hold();
    m_error.clear();
    // Built once, so that the value sent and the value returned by the dialog are the same.
    const Json metadata = m_draft.metadata();
    if (const std::optional<Error> failure = co_await failureOf(m_save(metadata))) {
        m_error = failure->message();
        co_return;
    }
    finish(metadata);
}

} // namespace dizur
