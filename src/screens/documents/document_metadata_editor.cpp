#include "screens/documents/document_metadata_editor.h"

#include "screens/documents/document_type_options.h"
#include "widgets/kit/kit.h"

namespace dizur {

DocumentMetadataEditor::DocumentMetadataEditor(const TechnicalDocument& document) : m_draft(document)
{
    Views fields;
    for (DocumentMetadataDraft::Field& field : m_draft.fields)
        fields.push_back(textField(field.label, field.text).maxLength(field.maxLength));

    setTitle(u"Redigera dokumentuppgifter"_s);
    setSize(548);
    setContent(column({
        column(fields).gap(4),
        dropdown(u"Dokumenttyp"_s, m_draft.type, documentTypeOptions()),
        caption(
            u"Originalfil, källor och lagerkopplingar ändras inte. Revision är en beskrivande uppgift, inte en ny PDF-version."_s),
    }));
    setActions({
        cancelButton(),
        filledButton(u"Spara uppgifter"_s, [this] { finish(m_draft.metadata()); }).enabledWhen([this] {
            return m_draft.isValid();
        }),
    });
}

} // namespace dizur
