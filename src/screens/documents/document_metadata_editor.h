#pragma once

#include "models/documents/document_metadata.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Gives the metadata to send.
class DocumentMetadataEditor : public DialogOf<Json> {
public:
    explicit DocumentMetadataEditor(const TechnicalDocument& document);

private:
    DocumentMetadataDraft m_draft;
};

} // namespace dizur
