/*
 * Stores an account's stock copy as one JSON object and reads it back. `of` builds the object from
 * a Contents value and `contents` takes it apart again through the readers below, so a key that
 * changes in one must change in the other. The readers turn a missing member into an empty value
 * instead of failing, and none of them looks at the format or the account: a caller has to ask
 * `belongsTo` before it relies on what they return. The datasheet tally and the test that ties a
 * library identity to a lot are here as well.
 */
#include "models/offline/offline_inventory_snapshot.h"

#include "core/lists.h"

namespace dizur {
namespace {

// Written by `of` and compared by `belongsTo`, so a new number makes copies stored under the old
// one fail that test.
constexpr int schema = 1;

// Items that are not strings are dropped, not converted: ["a", 3] gives just "a".
QStringList stringsOf(const Json& list)
{
    return mapped(filtered(list.items(), &Json::isString), &Json::asString);
}

// Used in both directions: `of` stores no list or null where an object belongs, and the raw
// readers return none.
Json objectOrEmpty(const Json& value)
{
    return value.isObject() ? value : Json::object();
}

// A number that is not known is left out, not stored as 0. `QueuedChange::countsAgainst` compares
// the times when it finds none; with a 0 it would take a booked change without a number as held by
// the copy, whatever the times say.
Json bookedThrough(const OfflineInventorySnapshot::Contents& contents)
{
    Json numbers = Json::object();
    if (contents.lastWithdrawal)
        numbers.set("withdrawals", *contents.lastWithdrawal);
    if (contents.lastDeposit)
        numbers.set("deposits", *contents.lastDeposit);
    return numbers;
}

} // namespace

StockSections allStockSections()
{
    return {stockSections.begin(), stockSections.end()};
}

StockSections sectionsFromKeys(const QStringList& keys)
{
    StockSections sections;
    for (const QString& key : keys) {
        if (const auto section = sectionFromKey(key))
            sections.insert(*section);
    }
    return sections;
}

QStringList sortedSectionKeys(const StockSections& sections)
{
    // The set runs in section order, which need not be the alphabetical order of the keys.
    QStringList keys = mapped(sections, sectionKey);
    keys.sort();
    return keys;
}

Json DatasheetTally::toJson(Timestamp checkedAt) const
{
    // "complete" is derived: one failed or link-only document makes it false, and a check that
    // found no documents gives true. `fromJson` reads back the six counts and nothing else.
    return Json::object({{"checked_at", checkedAt.toUtc().iso()}, {"checked_lots", checkedLots},
        {"server_documents", serverDocuments}, {"downloaded", downloaded}, {"reused", reused}, {"failed", failed},
        {"link_only", linkOnly}, {"complete", failed == 0 && linkOnly == 0}, {"storage", "permanent_app_support"}});
}

DatasheetTally DatasheetTally::fromJson(const Json& status)
{
    // A count that cannot be read becomes 0, so the empty status from before the first check gives
    // a tally of zeros.
    const auto count = [&](const char* key) { return status[key].optTruncated().value_or(0); };
    return {.checkedLots = count("checked_lots"),
        .serverDocuments = count("server_documents"),
        .downloaded = count("downloaded"),
        .reused = count("reused"),
        .failed = count("failed"),
        .linkOnly = count("link_only")};
}

// Takes the url, the state and the primary flag from `document` and drops its other keys.
// "local_verified" is not set here, so a new detail counts as unverified until
// withLocallyVerified() has made a copy of it.
DatasheetDetail::DatasheetDetail(
    const Json& identity, const Json& document, std::optional<QString> sha256, Timestamp checkedAt)
    : Record(Json::object({{"identity", identity}, {"url", document["url"]}, {"state", document["state"]},
          {"primary", document["primary"].isTrue()}, {"sha256", sha256}, {"checked_at", checkedAt.toUtc().iso()}}))
{
}

bool identityNamesLot(const Json& identity, Id ownerId, const StockLot& lot)
{
    // The name and the part number are compared along with the ids, so a lot that was renamed or
    // given another component no longer matches an identity recorded before that.
    return identity["owner_id"] == Json(ownerId) && identity["item_id"] == Json(lot.id())
        && identity["section"] == Json(sectionKey(StockSection::Components))
        && identity["component_id"] == lot["component_id"] && identity["source_name"] == lot["name"]
        && identity["source_part_number"] == lot["part_number"];
}

OfflineInventorySnapshot OfflineInventorySnapshot::of(const Contents& contents)
{
    Json sections = Json::object();
    // A section without rows is stored as an empty list. Whether it was fetched and found empty,
    // or not fetched at all, can be told only from "downloaded_sections".
    for (const StockSection section : stockSections)
        sections.set(sectionKey(section), contents.rows.contains(section) ? contents.rows.at(section) : JsonList());
    return OfflineInventorySnapshot(Json::object({
        {"schema", schema},
        {"scope", contents.scope},
        {"synced_at", contents.syncedAt.toUtc().iso()},
        {"sections", sections},
        {"downloaded_sections", Json::arrayOf(sortedSectionKeys(contents.downloadedSections))},
        {"locations", Json::arrayOf(contents.locations)},
        {"images", objectOrEmpty(contents.images)},
        {"image_metadata", objectOrEmpty(contents.imageMetadata)},
        {"pdf_status_v1", objectOrEmpty(contents.pdfStatus)},
        {"pdf_details_v1", Json::arrayOf(contents.pdfDetails)},
        {"ai_values_v1", Json::arrayOf(contents.aiValues)},
        {"library_references_v2", Json::arrayOf(contents.libraryReferences)},
        {"warnings", Json::arrayOf(contents.warnings)},
        {"warning_count", contents.warningCount},
        {"booked_through", bookedThrough(contents)},
    }));
}

OfflineInventorySnapshot::Contents OfflineInventorySnapshot::contents() const
{
    Contents contents;
    // Gives each section an entry, if only an empty one, so the rows of a section that is not
    // fetched again carry over into the next copy.
    for (const StockSection section : stockSections)
        contents.rows[section] = rows(section);
    contents.downloadedSections = downloadedSections();
    contents.locations = locations();
    contents.images = rawImages();
    contents.imageMetadata = rawImageMetadata();
    contents.pdfStatus = pdfStatus();
    contents.pdfDetails = pdfDetails();
    contents.aiValues = aiValues();
    contents.libraryReferences = libraryReferences();
    contents.warnings = warnings();
    contents.warningCount = warningCount();
    return contents;
}

bool OfflineInventorySnapshot::belongsTo(const QString& scope) const
{
    // Compared as JSON values, so a copy that lacks either member does not match.
    return m_json["schema"] == Json(schema) && m_json["scope"] == Json(scope);
}

std::optional<Timestamp> OfflineInventorySnapshot::syncedAt() const
{
    // None when the time cannot be parsed. A booked change then counts against the copy if there
    // are no booking numbers to go by either.
    return Timestamp::parse(m_json["synced_at"].text());
}

CopyReach OfflineInventorySnapshot::reach() const
{
    // The two numbers are independent: a copy can know the last booking of one queue and not that
    // of the other.
    const Json& numbers = m_json["booked_through"];
    return {.syncedAt = syncedAt(),
        .lastWithdrawal = numbers["withdrawals"].optTruncated(),
        .lastDeposit = numbers["deposits"].optTruncated()};
}

JsonList OfflineInventorySnapshot::rows(StockSection section) const
{
    return m_json["sections"][sectionKey(section)].objects();
}

QList<Location> OfflineInventorySnapshot::locations() const
{
    return records<Location>(m_json["locations"].objects());
}

StockSections OfflineInventorySnapshot::downloadedSections() const
{
    return sectionsFromKeys(stringsOf(m_json["downloaded_sections"]));
}

QList<AiValue> OfflineInventorySnapshot::aiValues() const
{
    return records<AiValue>(m_json["ai_values_v1"].objects());
}

QList<LibraryReference> OfflineInventorySnapshot::libraryReferences() const
{
    return records<LibraryReference>(m_json["library_references_v2"].objects());
}

QString OfflineInventorySnapshot::itemKey(StockSection section, Id itemId)
{
    // Without the section, item 3 of two sections would share one entry.
    return sectionKey(section) + u':' + intText(itemId);
}

QList<Id> OfflineInventorySnapshot::imageIds(StockSection section, Id itemId) const
{
    QList<Id> ids;
    // The stored order is kept, as the offline browser falls back on the first id when an item's
    // thumbnail is not in the list. Entries that give no number are skipped.
    for (const Json& value : m_json["images"][itemKey(section, itemId)].items()) {
        if (const auto id = value.optTruncated())
            ids.append(*id);
    }
    return ids;
}

Json OfflineInventorySnapshot::rawImages() const
{
    return objectOrEmpty(m_json["images"]);
}

Json OfflineInventorySnapshot::rawImageMetadata() const
{
    return objectOrEmpty(m_json["image_metadata"]);
}

Json OfflineInventorySnapshot::pdfStatus() const
{
    return objectOrEmpty(m_json["pdf_status_v1"]);
}

QList<DatasheetDetail> OfflineInventorySnapshot::pdfDetails() const
{
    return records<DatasheetDetail>(m_json["pdf_details_v1"].objects());
}

QStringList OfflineInventorySnapshot::warnings() const
{
    return stringsOf(m_json["warnings"]);
}

qint64 OfflineInventorySnapshot::warningCount() const
{
    // Stored apart from the list, which may hold fewer warnings than there were, so it cannot be
    // replaced by the size of warnings().
    return m_json["warning_count"].optTruncated().value_or(0);
}

} // namespace dizur
