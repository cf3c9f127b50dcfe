#pragma once

#include "models/projects/project.h"

namespace dizur {

/// One element of an entry's content: a text, or a picture that stands between the texts.
struct JournalBlock {
    QString text;
    std::optional<Id> imageId;

    bool operator==(const JournalBlock&) const = default;
};
using JournalBlocks = QList<JournalBlock>;

/// Nothing unless the text is a JSON array with elements. Elements of unknown kinds are left out; texts are as stored.
std::optional<JournalBlocks> parseJournalContent(const QString& contentJson);
/// These two trim the texts, and leave out those that are then empty.
QString encodeJournalContent(const JournalBlocks& blocks);
QString joinJournalTexts(const JournalBlocks& blocks);

/// The longest text that a new entry may have.
constexpr qsizetype maxJournalTextLength = 250'000;

enum class JournalOrigin { Manual, ChatGptImport, Unknown };

/// A work segment of a project's journal.
class JournalEntry : public Record {
public:
    using Record::Record;

    std::optional<Id> id() const { return m_json["id"].optTruncated(); }
    /// As it was written; see contentType() for what it is filed under.
    QString entryType() const { return m_json["entry_type"].text(u"note"_s); }
    /// Written by the server, and never changed or moved.
    bool isSystem() const { return entryType() == u"system"; }
    QString text() const { return m_json["text"].text(); }
    QString createdAt() const { return m_json["created_at"].text(); }
    /// The single picture of an older entry.
    std::optional<Id> imageId() const { return m_json["image_id"].optTruncated(); }

    std::optional<JournalBlocks> blocks() const { return parseJournalContent(m_json["content_json"].text()); }
    /// The text blocks joined, or text() when there are none.
    QString plainText() const;

    JournalOrigin origin() const;
    bool isImported() const { return origin() == JournalOrigin::ChatGptImport; }
    QString originLabel() const;
    /// A key of journalContentTypeLabels(). What an import claims without evidence counts as a plan, not as a fact.
    QString contentType() const;
    QString contentTypeLabel() const;
};

/// In the order of the filter's chips.
Choices journalContentTypeLabels();
/// The types that a user may give an entry.
Choices journalEntryTypeChoices();

/// Marks the entries that have an origin row as imported, with the row's fields, and the rest as written here.
/// With no rows at all, as when they could not be read, every origin is unknown.
QList<JournalEntry> withOrigins(const JsonList& entries, const std::optional<JsonList>& originRows);

} // namespace dizur
