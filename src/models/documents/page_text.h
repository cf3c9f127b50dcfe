#pragma once

#include "models/documents/technical_document.h"

namespace dizur {

class DocumentPage : public Record {
public:
    using Record::Record;

    qint64 number() const { return m_json["page"].asInt(); }
    const QString& text() const { return m_json["text"].asString(); }
    bool needsOcr() const { return m_json["needs_ocr"].isTrue(); }
};

/// The text that the server has extracted from each page of a PDF, in its normal form.
class PageText : public Record {
public:
    static constexpr qint64 maxBytes = 32 * 1024 * 1024;

    /// Checks identity, page sequence, size and, when there is one, the digest. Throws a format error.
    static PageText validate(const Json& json, const DocumentVersion& version);

    /// The digest named by the server's short answer about `version`. Throws a format error.
    static QString announcedTextVersion(const Json& answer, const DocumentVersion& version);

    QList<DocumentPage> pages() const { return records<DocumentPage>(m_json["pages"].items()); }
    std::optional<QString> textVersion() const { return m_json["text_version"].optString(); }

private:
    using Record::Record;
};

/// The SHA-256 of the compact JSON with every UTF-16 unit from DEL up escaped, which is how the server computes it.
QString textDigest(const Json& json);

} // namespace dizur
