/*
 * Turns journal content into blocks and back, and decides where an entry came from and what type
 * it is filed under. withOrigins() writes the origin into the JSON of each entry, and origin(),
 * originLabel() and contentType() read it from there. An entry that has no such key therefore
 * counts as of unknown origin and is filed under "other".
 */
#include "models/projects/journal_entry.h"

#include "core/lists.h"
#include "core/text.h"

#include <QHash>

namespace dizur {
namespace {

constexpr auto originKey = "source_origin";
constexpr auto verifiedKey = "source_verified";

QString importedContentType(const QString& kind, const QString& evidence)
{
    // Evidence decides only for claims about something done or seen. A "measurement" that is
    // "observed" stays one, but becomes a plan with any other status, and an "outcome" without
    // evidence becomes "other".
    const bool hasEvidence = evidence == u"observed" || evidence == u"reported" || evidence == u"verified";
    if (kind == u"note" || kind == u"plan" || kind == u"component" || kind == u"hypothesis")
        return kind;
    if (kind == u"measurement" || kind == u"action")
        return hasEvidence ? kind : u"plan"_s;
    return kind == u"outcome" && hasEvidence ? u"result"_s : u"other"_s;
}

} // namespace

std::optional<JournalBlocks> parseJournalContent(const QString& contentJson)
{
    if (isBlank(contentJson))
        return std::nullopt;
    // Text that does not parse is treated as content without elements, so the caller gets nothing
    // rather than an error.
    const Json content = Json::tryParse(contentJson.toUtf8()).value_or(Json());
    if (content.items().isEmpty())
        return std::nullopt;
    JournalBlocks blocks;
    for (const Json& element : content.items()) {
        if (element["type"] == "text")
            blocks.append({.text = element["text"].text()});
        else if (element["type"] == "image" && element["image_id"].isNumber())
            blocks.append({.imageId = element["image_id"].optTruncated()});
    }
    // This list may be empty, when the array held only elements that were left out. That differs
    // from the empty optional returned above.
    return blocks;
}

QString encodeJournalContent(const JournalBlocks& blocks)
{
    Json content = Json::array();
    for (const JournalBlock& block : blocks) {
        // The picture goes first: a block with both an id and a text is written as a picture,
        // without the text.
        if (block.imageId)
            content.append(Json::object({{"type", "image"}, {"image_id", block.imageId}}));
        else if (!isBlank(block.text))
            content.append(Json::object({{"type", "text"}, {"text", trim(block.text)}}));
    }
    return content.encode();
}

QString joinJournalTexts(const JournalBlocks& blocks)
{
    // Picture blocks have no text when they come from parseJournalContent(), and so leave no gap
    // between the paragraphs.
    return joinNonEmpty(mapped(blocks, [](const JournalBlock& block) { return trim(block.text); }), u"\n\n");
}

QString JournalEntry::plainText() const
{
    // The entry's own text is also used when its blocks hold only pictures.
    return orElse(joinJournalTexts(blocks().value_or(JournalBlocks())), text());
}

JournalOrigin JournalEntry::origin() const
{
    const QString origin = m_json[originKey].text();
    if (origin == u"chatgpt_import")
        return JournalOrigin::ChatGptImport;
    return origin == u"manual" ? JournalOrigin::Manual : JournalOrigin::Unknown;
}

QString JournalEntry::originLabel() const
{
    if (isImported())
        return u"ChatGPT-import"_s;
    return origin() == JournalOrigin::Manual ? u"Egen"_s : u"Ursprung okänt"_s;
}

QString JournalEntry::contentType() const
{
    // An import that is not marked as verified passes this test by and ends as "other", because
    // its origin is not manual.
    if (isImported() && m_json[verifiedKey].isTrue())
        return importedContentType(m_json["source_kind"].text(), m_json["evidence_status"].text());
    // A manual entry keeps its type only if the type has a label, so "system" becomes "other".
    return origin() == JournalOrigin::Manual && hasChoice(journalContentTypeLabels(), entryType()) ? entryType()
                                                                                                   : u"other"_s;
}

QString JournalEntry::contentTypeLabel() const
{
    // The label is used without a check, so each key that contentType() can return must be in the
    // list below.
    return *labelOf(journalContentTypeLabels(), contentType());
}

Choices journalContentTypeLabels()
{
    static const Choice types[] = {
        {u"note"_s, u"Anteckning"_s},
        {u"measurement"_s, u"Mätning"_s},
        {u"finding"_s, u"Fynd/fel"_s},
        {u"action"_s, u"Åtgärd"_s},
        {u"result"_s, u"Resultat"_s},
        {u"plan"_s, u"Plan / föreslaget test"_s},
        {u"hypothesis"_s, u"Hypotes (ej verifierad)"_s},
        {u"component"_s, u"Komponent"_s},
        {u"other"_s, u"Övrigt/oklassificerat"_s},
    };
    return types;
}

Choices journalEntryTypeChoices()
{
    // Keys added here must also be in journalContentTypeLabels(), or contentType() files the new
    // entries under "other".
    static const Choice types[] = {
        {u"note"_s, u"Anteckning"_s},
        {u"measurement"_s, u"Mätning"_s},
        {u"finding"_s, u"Fynd / fel"_s},
        {u"action"_s, u"Åtgärd"_s},
        {u"result"_s, u"Resultat"_s},
    };
    return types;
}

QList<JournalEntry> withOrigins(const JsonList& entries, const std::optional<JsonList>& originRows)
{
    QHash<Id, Json> rowOf;
    for (const Json& row : originRows.value_or(JsonList())) {
        // Rows without an entry id are skipped, and of two rows for the same entry the later one
        // counts.
        if (const auto id = row["log_entry_id"].optTruncated())
            rowOf.insert(*id, row);
    }
    return mapped(entries, [&](Json entry) {
        const std::optional<Id> id = JournalEntry(entry).id();
        if (!originRows)
            entry.set(originKey, "unknown").remove(verifiedKey);
        else if (id && rowOf.contains(*id))
            entry.merge(rowOf.value(*id)).set(originKey, "chatgpt_import");
        else
            entry.set(originKey, "manual");
        return JournalEntry(entry);
    });
}

} // namespace dizur
