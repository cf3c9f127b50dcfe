#pragma once

#include "models/documents/document_metadata.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Sends the metadata through `send` before it closes, so that a failure keeps what was typed, and gives what was sent.
class DocumentMetadataEditor : public DialogOf<Json> {
public:
    DocumentMetadataEditor(const TechnicalDocument& document, std::function<Task<>(Json)> send);

private:
    Task<> save();

    DocumentMetadataDraft m_draft;
    std::function<Task<>(Json)> m_save;
    BusyFlag m_saving;
    Refusal m_error;
};

} // namespace dizur
