#pragma once

#include "core/json.h"

namespace dizur {

constexpr qint64 maxPdfBytes = 250 * 1024 * 1024;

/// The most documents that one download, synchronisation or offline search handles.
constexpr int maxLibraryDocuments = 5000;

/// One version of a document: the same id with another digest is another version.
struct DocumentVersion {
    Id id = 0;
    QString sha256;

    bool isValid() const;
    bool operator==(const DocumentVersion&) const = default;
    bool operator<(const DocumentVersion& other) const
    {
        return std::tie(id, sha256) < std::tie(other.id, other.sha256);
    }
};

/// A document's link to a stock item.
class DocumentLink : public Record {
public:
    using Record::Record;

    QString section() const { return m_json["section"].text(); }
    Id itemId() const { return m_json["item_id"].asInt(); }
    QString token() const { return m_json["link_token"].asString(); }
    /// False when the item has changed since it was linked.
    bool isCurrent() const { return m_json["current"].isTrue(); }
    bool isRemovable() const;

    /// "tools:17"
    QString itemKey() const;
    /// "tools #17"
    QString itemText() const;
};

/// A PDF of the server's library, a member of a revision group, or the snapshot of either that is kept offline.
class TechnicalDocument : public Record {
public:
    using Record::Record;

    Id id() const { return m_json["id"].asInt(); }
    QString sha256() const { return m_json["sha256"].text(); }
    /// Throws a type error unless the id is an integer and the digest a text.
    DocumentVersion version() const { return {id(), m_json["sha256"].asString()}; }
    bool hasValidVersion() const;
    bool is(const DocumentVersion& version) const;

    /// Nothing unless it is a size that a library PDF can have.
    std::optional<qint64> sizeBytes() const;
    QString sizeText() const { return m_json["size_bytes"].text(); }
    /// The size, when this record describes `version`; otherwise a state error.
    qint64 confirmedSize(const DocumentVersion& version) const;

    QString title() const { return m_json["title"].text(); }
    QString type() const { return m_json["document_type"].text(); }
    QString typeLabel() const;
    QString manufacturer() const { return m_json["manufacturer"].text(); }
    QString model() const { return m_json["model"].text(); }
    QString language() const { return m_json["language"].text(); }
    QString revision() const { return m_json["revision"].text(); }

    bool hasMetadataToken() const { return m_json["metadata_token"].isString(); }
    QString metadataToken() const { return m_json["metadata_token"].asString(); }

    QList<DocumentLink> links() const;
    /// Whether `links` is a list of nothing but objects, as in a receipt.
    bool listsItsLinks() const;
    QStringList sources() const { return m_json["sources"].texts(); }

    /// What the list filter looks in, lower-cased, with `typeText` standing for the type.
    QString searchText(const QString& typeText) const;

    /// The nine keys that are kept offline. Throws a format error for a text that is none, or too long.
    TechnicalDocument snapshot(const DocumentVersion& version, qint64 size) const;
};

/// A text as a snapshot keeps it: empty for null, and nothing for another type or more than 4096 units.
std::optional<QString> snapshotText(const Json& value);

/// One page of the library's listing.
struct LibraryPage {
    static constexpr int maxItems = 50;

    QList<TechnicalDocument> documents;
    std::optional<Id> nextAfterId;

    /// How many documents an answer claims to hold, before any check.
    static qsizetype sizeOf(const Json& answer) { return answer["items"].size(); }
    /// Throws unless the ids rise from `afterId` and the next cursor is the last of them.
    static LibraryPage parse(const Json& answer, Id afterId);
};

} // namespace dizur
