/*
 * Checks the file of an audit against the server's view of the same lots, and throws at a
 * mismatch. The rows that parse returns go to validateStatus, which pairs each with one status
 * row. From such a pair correctionAnchor makes the state that a correction is bound to;
 * checkSameStatus compares two status rows through it, and checkPreview holds a preview against
 * it. No state is kept between calls: the caller carries rows, status rows and anchors from one
 * step to the next.
 */
#include "models/review/inventory_identity_review.h"

#include "core/lists.h"
#include "models/review/reply_checks.h"

#include <QSet>

namespace dizur {

using namespace checks;

namespace {

// Compared with QString::size, so it counts UTF-16 code units and not bytes.
constexpr qsizetype maxFileLength = 2'097'152;
constexpr qsizetype maxRows = 200;
constexpr qsizetype maxImages = 500;
constexpr qsizetype maxLocationLength = 4000;

// An empty array passes. The size is tested first, so an overlong list is refused before its ids
// are gathered.
bool isImageIdList(const Json& value)
{
    return value.size() <= maxImages && isIdList(value);
}

// A sorted copy, so that two id lists can be compared whatever their order: [7, 3] and [3, 7] both
// become [3, 7].
Json ascending(const Json& ids)
{
    JsonList items = ids.items();
    sortBy(items, &Json::optInt);
    return items;
}

// The fields that anchor copies, and on which a correction is later bound. The key location must
// be present even though its value may be null.
bool hasValidAnchor(const Json& row)
{
    const Json& location = row["location"];
    return isId(row["lot_id"]) && isId(row["original_component_id"]) && isDigest(row["row_sha256_at_audit"])
        && isDigest(row["component_sha256_at_audit"]) && isCount(row["quantity"]) && row.has("location")
        && isTextOrNull(location) && location.text().size() <= maxLocationLength && isImageIdList(row["image_ids"])
        && isCount(row["transaction_count_at_audit"]);
}

// Only rows that nobody has confirmed yet pass: confirmed_fields must be null, and write_allowed
// must be false itself, not merely absent.
bool isValidRow(const Json& row)
{
    return hasValidAnchor(row) && row["write_allowed"].isFalse() && row["review_state"] == "unconfirmed"
        && row["confirmed_fields"].isNull() && row["observed_fields"].isObject()
        && row["original_registered_fields"].isObject() && isTextOrNull(row["observation_note"])
        && row["evidence_status"].isString();
}

// The statuses whose row has to carry the lot's own data; isComplete demands it for these.
bool describesLot(const Json& status)
{
    return status == "pending" || status == "reviewed_current" || status == "undone";
}

bool isKnown(const Json& status)
{
    return describesLot(status) || status == "changed" || status == "missing_or_not_owned";
}

bool hasLot(const Json& statusRow)
{
    const Json& lot = statusRow["inventory"];
    return lot["id"] == statusRow["lot_id"] && isId(lot["component_id"]) && isImageIdList(statusRow["image_ids"]);
}

// What an undone correction must leave behind: an audit id, fresh digests of lot and component,
// and a component that has this one lot. The digests matter because correctionAnchor puts them in
// place of the audit's.
bool hasOwnRevision(const Json& statusRow)
{
    return isId(statusRow["audit_id"]) && isDigest(statusRow["lot_sha256"]) && isDigest(statusRow["component_sha256"])
        && statusRow["inventory"]["component_lot_count"] == 1;
}

// The demands grow with the status. A changed or missing lot needs no more data, a pending one
// needs its lot and transaction count, a reviewed one also an audit id, and an undone one its own
// digests and an integer quantity as well.
bool isComplete(const Json& statusRow)
{
    const Json& status = statusRow["status"];
    if (!describesLot(status))
        return true;
    if (!hasLot(statusRow) || !isCount(statusRow["transaction_count"]))
        return false;
    if (status == "undone")
        return hasOwnRevision(statusRow) && statusRow["inventory"]["quantity"].isInt();
    return status == "pending" || isId(statusRow["audit_id"]);
}

// Image ids are compared sorted, so a mere change of their order does not count as a difference.
bool isAsAudited(const Json& statusRow, const Json& row)
{
    const Json& lot = statusRow["inventory"];
    return lot["quantity"] == row["quantity"] && lot["location"] == row["location"]
        && statusRow["transaction_count"] == row["transaction_count_at_audit"]
        && ascending(statusRow["image_ids"]) == ascending(row["image_ids"]);
}

} // namespace

JsonList InventoryIdentityReview::parse(const QString& text, Id ownerId)
{
    if (text.size() > maxFileLength)
        throw Error::format(u"För stort granskningsunderlag."_s);
    const Json file = Json::parseText(text);
    if (file["format"] != "dizur-individual-identity-review-readonly/1" || !file["write_allowed"].isFalse()
        || !file["not_import_data"].isTrue() || file["source"]["owner_id"] != ownerId || !file["rows"].isArray())
        throw Error::format(u"Fel granskningsformat eller användare."_s);

    const JsonList& rows = file["rows"].items();
    if (rows.isEmpty() || rows.size() > maxRows)
        throw Error::format(u"Ogiltigt antal granskningsposter."_s);
    // Gathering the lot ids into one list lets isIdList find repeats across rows: two rows for lot
    // 12 refuse the whole file.
    const auto lotIds = mapped(rows, [](const Json& row) { return row["lot_id"]; });
    if (!std::ranges::all_of(rows, isValidRow) || !isIdList(lotIds))
        throw Error::format(u"Ogiltig eller dubblerad granskningspost."_s);
    return rows;
}

QHash<Id, Json> InventoryIdentityReview::validateStatus(const Json& reply, Id ownerId, const JsonList& rows)
{
    if (reply["owner_id"] != ownerId || !reply["write_allowed"].isFalse() || !reply["rows"].isArray())
        throw Error::format(u"Serverns granskningsstatus kunde inte verifieras."_s);

    // Each status row strikes its lot off this list. With file rows 5 and 9, a reply of 5, 5 fails
    // at the second row because 5 is already struck, and a reply of 5 alone fails after the loop
    // because 9 remains.
    auto awaited = mapped(rows, [](const Json& row) { return row["lot_id"]; });
    QHash<Id, Json> statuses;
    for (const Json& statusRow : reply["rows"].items()) {
        const Json& lotId = statusRow["lot_id"];
        if (!lotId.isNumber() || !awaited.removeOne(lotId) || !isKnown(statusRow["status"]))
            throw Error::format(u"Serverns granskningsstatus avviker."_s);
        if (!isComplete(statusRow))
            throw Error::format(u"Ofullständig granskningsstatus."_s);
        statuses.insert(lotId.optTruncated().value_or(0), statusRow);
    }
    if (!awaited.isEmpty())
        throw Error::format(u"Granskningsposter saknas."_s);
    return statuses;
}

Json InventoryIdentityReview::anchor(const Json& row)
{
    Json result = Json::object();
    for (const char* key : {"lot_id", "original_component_id", "row_sha256_at_audit", "component_sha256_at_audit",
             "quantity", "location", "image_ids", "transaction_count_at_audit"})
        result.set(key, row[key]);
    return result;
}

// A reviewed, changed or missing lot cannot be opened; correctionAnchor refuses it by this same
// test.
bool InventoryIdentityReview::canOpen(const Json& status)
{
    return status == "pending" || status == "undone";
}

Json InventoryIdentityReview::correctionAnchor(const Json& row, const Json& statusRow)
{
    if (statusRow["lot_id"] != row["lot_id"] || !canOpen(statusRow["status"]))
        throw Error::state(u"Posten behöver ny granskning."_s);
    if (statusRow["status"] == "pending")
        return anchor(row);

    // Quantity, location, images and transaction count must be back at the audit's values, since
    // the anchor below goes on using the audit's. Just the component id and the two digests are
    // taken from the status row.
    if (!hasLot(statusRow) || !hasOwnRevision(statusRow) || !isAsAudited(statusRow, row))
        throw Error::state(u"Den ångrade revisionen kunde inte verifieras."_s);
    return anchor(row)
        .with("original_component_id", statusRow["inventory"]["component_id"])
        .with("row_sha256_at_audit", statusRow["lot_sha256"])
        .with("component_sha256_at_audit", statusRow["component_sha256"]);
}

// Calling correctionAnchor for both rows also refuses a status that cannot be opened, so two rows
// that agree on "changed" still throw.
void InventoryIdentityReview::checkSameStatus(const Json& row, const Json& earlier, const Json& current)
{
    if (earlier["status"] != current["status"] || earlier["audit_id"] != current["audit_id"]
        || correctionAnchor(row, earlier) != correctionAnchor(row, current))
        throw Error::state(u"Posten har ändrats. Ny granskning krävs."_s);
}

// Holds the preview against the anchor under the preview's own key names; row_sha256_at_audit, for
// example, must equal lot_sha256. Further keys in the preview are ignored.
void InventoryIdentityReview::checkPreview(const Json& anchor, const Json& preview)
{
    // Just the anchor's ids are sorted here, so the preview has to list its own in ascending
    // order: an anchor with [7, 3] matches a preview with [3, 7].
    const Json imageIds = ascending(anchor["image_ids"]);
    const Json expected = Json::object({
        {u"lot_id"_s, anchor["lot_id"]},
        {u"component_id"_s, anchor["original_component_id"]},
        {u"lot_sha256"_s, anchor["row_sha256_at_audit"]},
        {u"component_sha256"_s, anchor["component_sha256_at_audit"]},
        {u"quantity"_s, anchor["quantity"]},
        {u"location"_s, anchor["location"]},
        {u"transaction_count"_s, anchor["transaction_count_at_audit"]},
        {u"image_count"_s, imageIds.size()},
        {u"image_ids"_s, imageIds},
    });
    const auto agrees = [&](const JsonMember& member) { return preview[member.key] == member.value; };
    if (!isImageIdList(preview["image_ids"]) || !std::ranges::all_of(expected.members(), agrees))
        throw Error::state(u"Underlaget avviker från aktuell lagerpost. Ny granskning krävs."_s);
}

QString InventoryIdentityReview::valueText(const Json& fields)
{
    QStringList parts;
    // A null field adds no part and so no stray separator; when all four are null the text is
    // empty.
    const auto add = [&](const char* key, const QString& unit) {
        if (!fields[key].isNull())
            parts.append(fields[key].text() + u' ' + unit);
    };
    add("value_number", fields["value_unit"].text());
    add("voltage_rating_v", u"V"_s);
    add("tolerance_percent", u"%"_s);
    add("power_rating_w", u"W"_s);
    return parts.join(u" / ");
}

} // namespace dizur
