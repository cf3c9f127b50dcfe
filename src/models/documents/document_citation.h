#pragma once

#include "models/documents/technical_document.h"

namespace dizur {

/// A page that an answer of the project assistant cites.
class DocumentCitation : public Record {
public:
    using Record::Record;

    /// At most eight citations with nothing but their six keys. One bad row refuses the list with a format error.
    static QList<DocumentCitation> validate(const Json& rows);

    /// "D1" to "D8"
    QString sourceId() const { return m_json["source_id"].text(); }
    /// Throws a type error unless the id is an integer and the digest a text.
    DocumentVersion version() const { return {m_json["document_id"].asInt(), m_json["sha256"].asString()}; }
    /// The physical page of the PDF.
    qint64 page() const { return m_json["page"].optInt().value_or(0); }
    QString title() const { return m_json["title"].text(); }
    bool needsOcr() const { return m_json["needs_ocr"].isTrue(); }
};

} // namespace dizur
