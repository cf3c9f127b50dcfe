/*
 * Checks the server's data for an export and throws at the first value that does not fit.
 * checkedSnapshot() goes through the lots of each section and the AI values, and strips private
 * members unless they are included. documentSources() turns the PDF statuses of one lot into rows,
 * each tied to a listed document or to none. Both test ids with checkedId().
 */
#include "models/archive/archive_checks.h"

#include "core/lists.h"
#include "core/sha256.h"
#include "models/offline/offline_inventory_snapshot.h"

#include <QSet>

namespace dizur {
namespace {

Json privacyFiltered(Json lot)
{
    for (const char* key :
        {"unit_cost", "estimated_new_price", "notes", "source_find_id", "source_find_public_id", "source_find_title"})
        lot.remove(key);
    return lot;
}

// Ids are unique within a section only: each call starts with an empty set, so two sections may
// both have a lot 7. A component_id may repeat; only its form is checked.
void checkLotIds(StockSection section, const JsonList& lots)
{
    const QString key = sectionKey(section);
    QSet<Id> seen;
    for (const Json& lot : lots) {
        const Id id = checkedId(lot["id"], key + u" lager-ID"_s);
        if (seen.contains(id))
            throw Error::state(u"Dubblett-ID "_s + intText(id) + u" i "_s + key);
        seen.insert(id);
        if (section == StockSection::Components)
            checkedId(lot["component_id"], u"component_id för lagerpost "_s + intText(id));
    }
}

void checkAiValues(const JsonList& values)
{
    QSet<Id> seen;
    for (const Json& value : values) {
        const Id lot = checkedId(value["lot_id"], u"AI-värdets lot_id"_s);
        if (seen.contains(lot))
            throw Error::state(u"Dubbla AI-värden för lagerpost "_s + intText(lot));
        seen.insert(lot);
    }
}

Json sourceRow(Id lotId, const Json& lot, const Json& status, const JsonList& datasheets)
{
    // Only the state "stored" fills `document`, and then the list must hold a sheet with both this
    // id and this lot. A preferred link without a stored PDF ends the export.
    std::optional<Id> document;
    if (status["state"] == "stored") {
        document = checkedId(status["document_id"], u"document_id"_s);
        const auto isIt = [&](const Json& sheet) { return sheet["id"] == *document && sheet["lot_id"] == lotId; };
        if (std::ranges::none_of(datasheets, isIt))
            throw Error::state(u"Lagrad PDF saknas i dokumentlistan: "_s + intText(lotId) + u'/' + intText(*document));
    } else if (status["preferred"].isTrue()) {
        throw Error::state(u"Primärval saknar lagrad PDF: "_s + intText(lotId));
    }
    Json row = Json::object({
        {"lot_id", lotId},
        {"component_id", lot["component_id"]},
        {"url", status["url"]},
        {"state", status["state"]},
        {"source_primary", status["source_primary"].isTrue()},
        {"primary", status["primary"].isTrue()},
        {"preferred", status["preferred"].isTrue()},
        {"document_id", document},
    });
    // Without a document the row has no "path" member at all.
    return document ? row.set("path", archivedDatasheetPath(lotId, *document)) : row;
}

} // namespace

Id checkedId(const Json& value, const QString& label)
{
    // A value that yields no number becomes 0 and fails. The comparison with the value itself
    // catches what truncation changed: 7.0 passes as 7, 7.5 does not.
    const Id id = value.optTruncated().value_or(0);
    if (id <= 0 || value != id)
        throw Error::state(u"Ogiltigt "_s + label + u" ("_s + value.text(u"null"_s) + u") – exporten avbröts."_s);
    return id;
}

QString fingerprint(const Json& value)
{
    return sha256(value.toUtf8());
}

StockSnapshot checkedSnapshot(StockSnapshot snapshot)
{
    qsizetype total = 0;
    for (auto& [section, lots] : snapshot.sections) {
        checkLotIds(section, lots);
        total += lots.size();
        if (!snapshot.includePrivate)
            lots = mapped(lots, privacyFiltered);
    }
    // The limit holds for all sections together: 10 000 lots pass, 10 001 do not.
    if (total > 10'000)
        throw Error::state(u"Fler än 10000 poster. Minska exportomfånget i en framtida version."_s);
    checkAiValues(snapshot.aiValues);
    return snapshot;
}

bool isWholeJpeg(QByteArrayView bytes)
{
    // Looks at the start and end markers alone: a picture cut short normally lacks the last two
    // bytes, but damage in between goes unnoticed.
    return bytes.size() >= 4 && bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9");
}

bool matchesDatasheet(const Attachment& file, const Json& record)
{
    const qint64 size = file.bytes.size();
    // A record without a size is judged by its digest, since the actual size then stands in for
    // the stated one.
    return size >= 64 && size <= maxArchivedPdfBytes && file.bytes.startsWith("%PDF-")
        && file.sha256 == record["sha256"].text() && record["size_bytes"].optTruncated().value_or(size) == size;
}

JsonList documentSources(Id owner, const Json& lot, const Json& library, const JsonList& datasheets)
{
    const Id lotId = checkedId(lot["id"], u"lot_id"_s);
    if (!identityNamesLot(library["identity"], owner, StockLot(lot)))
        throw Error::state(u"Databladets identitet avviker: "_s + intText(lotId));
    if (!library["pdf_status"].isArray())
        throw Error::state(u"PDF-status saknas: "_s + intText(lotId));

    // The map puts the rows in order of url, whatever order the server used, and reveals a url
    // that comes twice.
    std::map<QString, Json> byUrl;
    for (const Json& status : library["pdf_status"].items()) {
        const QString url = status["url"].optString().value_or(QString());
        if (url.isEmpty() || byUrl.contains(url) || !status["state"].isString())
            throw Error::state(u"Ogiltig eller dubbel PDF-status: "_s + intText(lotId));
        byUrl.emplace(url, sourceRow(lotId, lot, status, datasheets));
    }
    return mapped(byUrl, [](const auto& entry) { return entry.second; });
}

} // namespace dizur
