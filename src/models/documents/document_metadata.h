#pragma once

#include "models/documents/technical_document.h"

namespace dizur {

constexpr int maxDocumentTitleLength = 300;

/// A document's metadata while it is being edited.
struct DocumentMetadataDraft {
    struct Field {
        QString key;
        QString label;
        int maxLength;
        QString text;
    };

    explicit DocumentMetadataDraft(const TechnicalDocument& document);

    /// The title comes first.
    QList<Field> fields;
    QString type;

    bool isValid() const;
    /// The texts trimmed, and null when empty.
    Json metadata() const;
};

/// Whether `reply` is the same version of the document with exactly the metadata that was sent.
bool confirmsMetadata(const TechnicalDocument& reply, const TechnicalDocument& document, const Json& metadata);

/// A PDF that has been picked for import.
struct DocumentImportDraft {
    /// The title starts as the name without ".pdf".
    explicit DocumentImportDraft(const QString& filePath);

    QString path;
    QString fileName;
    QString title;
    QString type = u"manual"_s;

    bool hasValidTitle() const;
};

} // namespace dizur
