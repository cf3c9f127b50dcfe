/*
 * Reads library documents, their links and whole listing pages out of JSON records. The yes-or-no
 * checks and sizeBytes() report unfit data without throwing, while confirmedSize(), snapshot() and
 * LibraryPage::parse() throw when the data does not fit. A document is identified by id and digest
 * together, so the size and the offline snapshot are tied to a DocumentVersion that the caller
 * passes in.
 */
#include "models/documents/technical_document.h"

#include "core/text.h"
#include "models/documents/document_types.h"

namespace dizur {

bool DocumentVersion::isValid() const
{
    return id > 0 && isSha256(sha256);
}

bool DocumentLink::isRemovable() const
{
    return m_json["link_token"].isString() && m_json["section"].isString() && m_json["item_id"].isInt();
}

QString DocumentLink::itemKey() const
{
    return section() + u':' + m_json["item_id"].text();
}

QString DocumentLink::itemText() const
{
    return section() + u" #"_s + m_json["item_id"].text();
}

bool TechnicalDocument::hasValidVersion() const
{
    // The type checks stand first because version() throws for an id that is no integer or a
    // digest that is no text.
    return m_json["id"].isInt() && m_json["sha256"].isString() && version().isValid();
}

bool TechnicalDocument::is(const DocumentVersion& version) const
{
    return m_json["id"] == version.id && m_json["sha256"] == version.sha256;
}

std::optional<qint64> TechnicalDocument::sizeBytes() const
{
    const std::optional<qint64> size = m_json["size_bytes"].optInt();
    // An empty optional compares as less than 1, so a missing size falls out here too. Both ends
    // count: 1 and 262144000 bytes pass, 0 and 262144001 do not.
    return size >= 1 && size <= maxPdfBytes ? size : std::nullopt;
}

qint64 TechnicalDocument::confirmedSize(const DocumentVersion& version) const
{
    const std::optional<qint64> size = sizeBytes();
    if (!is(version) || !size)
        throw Error::state(u"Dokumentidentiteten har ändrats"_s);
    return *size;
}

QString TechnicalDocument::typeLabel() const
{
    return documentTypeLabel(type());
}

QList<DocumentLink> TechnicalDocument::links() const
{
    return records<DocumentLink>(m_json["links"].objects());
}

bool TechnicalDocument::listsItsLinks() const
{
    // An empty list passes, since all_of holds for no items.
    return m_json["links"].isArray() && std::ranges::all_of(m_json["links"].items(), &Json::isObject);
}

QString TechnicalDocument::searchText(const QString& typeText) const
{
    return QStringList{title(), manufacturer(), model(), language(), revision(), typeText}.join(u' ').toLower();
}

TechnicalDocument TechnicalDocument::snapshot(const DocumentVersion& version, qint64 size) const
{
    // Identity and size come from the arguments, not from this record, and are not compared with
    // it here.
    Json result = Json::object({{"id", version.id}, {"sha256", version.sha256}, {"size_bytes", size}});
    for (const char* key : {"title", "document_type", "manufacturer", "model", "language", "revision"}) {
        const std::optional<QString> text = snapshotText(m_json[key]);
        if (!text)
            throw Error::format(u"Ogiltiga dokumentuppgifter"_s);
        result.set(key, *text);
    }
    return TechnicalDocument(result);
}

std::optional<QString> snapshotText(const Json& value)
{
    // Null becomes an empty text, whereas a number or a text of 4097 units gives nothing, which
    // makes snapshot() throw.
    if (value.isNull())
        return QString();
    return value.isString() && value.asString().size() <= 4096 ? value.optString() : std::nullopt;
}

LibraryPage LibraryPage::parse(const Json& answer, Id afterId)
{
    const JsonList& items = answer["items"].asObjects();
    Id last = afterId;
    for (const Json& item : items) {
        // Ids must rise strictly. After 10, the ids 11 and 14 pass, but 10 or a second 11 throws.
        if (!item["id"].isInt() || item["id"].asInt() <= last)
            throw Error::format(u"Ogiltig dokumentordning"_s);
        last = item["id"].asInt();
    }
    const Json& next = answer["next_after_id"];
    // A cursor must equal the last id, 14 in a page of 11 and 14, and an empty page may not have
    // one. Each further page therefore starts beyond the one before it.
    if (!next.isNull() && (items.isEmpty() || next.optInt() != last))
        throw Error::format(u"Ogiltig sidgräns"_s);
    return {records<TechnicalDocument>(items), next.optInt()};
}

} // namespace dizur
