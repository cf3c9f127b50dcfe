/*
 * Turns a combined batch document into checked items and into the separate AI and metadata
 * documents derived from them. CombinedBatch::parse first tests the document as a whole, then each
 * item's identity and proposals, and calls buildSubdocuments last. A fault at any step throws, so
 * the caller never receives a partly checked batch. BatchItem::namesLot serves later, when an item
 * is compared with a lot.
 */
#include "models/archive/combined_batch.h"

#include "core/text.h"
#include "models/archive/inventory_import_bundle.h"

#include <QSet>

namespace dizur {
namespace {

constexpr qsizetype metadataItemsPerDocument = 100;

// Tells only that there are no other keys. Missing keys go unnoticed, and an object without
// members passes.
bool hasOnly(const Json& object, const QStringList& keys)
{
    return std::ranges::all_of(object.members(), [&](const JsonMember& member) { return keys.contains(member.key); });
}

bool hasSoundMetadata(const BatchItem& item)
{
    static const QStringList fields = {"subtype", "polarity", "manufacturer", "package", "mounting_type",
        "datasheet_url", "purchase_url", "dielectric", "gender", "tolerance_percent", "voltage_rating_v",
        "power_rating_w", "pin_count", "pitch_mm"};
    const Json& proposed = item["proposed"];
    // Equal sizes, together with a baseline confined to the proposal's keys, demand the same
    // fields on both sides. A baseline of package alone against a proposal of package and
    // pin_count fails with 1 against 2.
    return hasOnly(proposed, fields) && item["baseline"].size() == proposed.size()
        && hasOnly(item["baseline"], proposed.keys()) && item["evidence"].isArray();
}

bool hasIdentity(const BatchItem& item)
{
    // An empty optional compares as less than any number, so a missing or non-integer id fails the
    // same test as zero or a negative one.
    return item["lot_id"].optInt() > 0 && item["component_id"].optInt() > 0 && item["source_name"].isString()
        && !item["source_name"].asString().isEmpty();
}

// Expects an item that has passed hasIdentity, because the error texts name the lot by its id.
void checkProposals(const BatchItem& item)
{
    static const QStringList members = {
        "lot_id", "component_id", "source_name", "source_part_number", "ai_value", "baseline", "proposed", "evidence"};
    const Json& json = item.json();
    const auto fault = [&](const QString& text) { return Error::format(text.arg(item.lotId())); };
    if (!hasOnly(json, members))
        throw fault(u"Okända kompletteringsfält i lagerpost %1. Kontrollera att rätt samlat importformat används."_s);
    if (json.has("ai_value") && !json["ai_value"].isObject())
        throw fault(u"Ogiltigt AI-värde i lagerpost %1."_s);
    // The two comparisons together let through all three members or none of them.
    if (json.has("baseline") != json.has("proposed") || json.has("baseline") != json.has("evidence"))
        throw fault(u"Metadata måste ha baslinje, förslag och bevis i lagerpost %1."_s);
    // An empty ai_value object passes the type check above but counts as no value, so an item with
    // nothing else is refused here.
    if (!item.hasAiValue() && !item.hasMetadata())
        throw fault(u"Lagerpost %1 saknar både AI-värde och metadata."_s);
    if (item.hasMetadata() && !hasSoundMetadata(item))
        throw fault(u"Fel metadatafält eller baslinje i lagerpost %1."_s);
}

// Copies the identity beside the chosen proposal keys, so an item with both kinds of proposal goes
// into both documents under the same identity.
Json derivedItem(const BatchItem& item, std::initializer_list<const char*> proposalKeys)
{
    Json derived;
    for (const char* key : {"lot_id", "component_id", "source_name", "source_part_number"})
        derived.set(key, item[key]);
    for (const char* key : proposalKeys)
        derived.set(key, item[key]);
    return derived;
}

void buildSubdocuments(CombinedBatch& batch)
{
    JsonList aiItems;
    JsonList metadataItems;
    for (const BatchItem& item : std::as_const(batch.items)) {
        if (item.hasAiValue())
            aiItems.append(derivedItem(item, {"ai_value"}));
        if (item.hasMetadata())
            metadataItems.append(derivedItem(item, {"baseline", "proposed", "evidence"}));
    }
    const auto document = [&](const char* format, const JsonList& items) {
        return Json::object({{"format", format}, {"source", batch.source}, {"items", items}});
    };
    // Without AI items the optional stays unset, rather than holding a document with an empty
    // list.
    if (!aiItems.isEmpty())
        batch.aiDocument = document("dizur-lager-komplettering-batch/1", aiItems);
    // 250 items give starts of 0, 100 and 200, and mid() cuts the last document to the 50 that
    // remain. Without metadata items the loop adds nothing.
    for (qsizetype start = 0; start < metadataItems.size(); start += metadataItemsPerDocument) {
        batch.metadataDocuments.append(
            document("dizur-lager-metadata-batch/1", metadataItems.mid(start, metadataItemsPerDocument)));
    }
}

// Makes a blank part number and a null one compare as equal in namesLot.
Json partNumberOrNull(const Json& value)
{
    return isBlank(value.text()) ? Json() : value;
}

} // namespace

bool BatchItem::hasMetadata() const
{
    return m_json["baseline"].isObject() && !m_json["proposed"].members().empty();
}

QString BatchItem::aiValueText() const
{
    return m_json["ai_value"]["number"].text() + u' ' + m_json["ai_value"]["unit"].text();
}

// Component and name must match exactly. Only the part number has some leeway, through
// partNumberOrNull.
bool BatchItem::namesLot(const Json& lot) const
{
    return lot["component_id"] == m_json["component_id"] && lot["name"] == m_json["source_name"]
        && partNumberOrNull(lot["part_number"]) == partNumberOrNull(m_json["source_part_number"]);
}

CombinedBatch CombinedBatch::parse(const Json& document, Id ownerId)
{
    const JsonList& items = document["items"].items();
    // The owner id ties the batch to the account, so a batch exported from another account is
    // refused before its items are looked at.
    if (importKindOf(document) != ImportKind::CombinedBatch || document["source"]["owner_id"] != ownerId
        || items.isEmpty() || items.size() > maxImportItems || !std::ranges::all_of(items, &Json::isObject))
        throw Error::format(u"Fel samlat importformat, konto eller antal poster (1–500)."_s);

    CombinedBatch batch;
    batch.source = document["source"];
    batch.items = records<BatchItem>(items);
    QSet<Id> seen;
    for (const BatchItem& item : std::as_const(batch.items)) {
        // One item per lot is a rule that later code relies on: proposals and previews are keyed
        // by the lot id alone.
        if (!hasIdentity(item) || seen.contains(item.lotId()))
            throw Error::format(u"Dubblett eller ogiltig lagerpostidentitet."_s);
        seen.insert(item.lotId());
        checkProposals(item);
    }
    buildSubdocuments(batch);
    return batch;
}

} // namespace dizur
