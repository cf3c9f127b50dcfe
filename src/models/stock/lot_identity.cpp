/*
 * Decides whether a candidate row and a stored lot are the same stock item, and copies out the
 * fields that identify a lot. isComplete() comes before the matching, so a candidate with too
 * little data matches nothing; sameFields() then compares. findLikelyDuplicate() applies both to a
 * list of lots and settles on one at most, and sameListInventoryTarget() repeats that choice to
 * confirm an earlier one.
 */
#include "models/stock/lot_identity.h"

#include "core/lists.h"
#include "models/stock/identity_fields.h"

namespace dizur {

namespace {

using Keys = std::initializer_list<const char*>;

const QStringList& snapshotKeys()
{
    static const QStringList keys =
        QStringList{u"id"_s, u"component_id"_s, u"location_id"_s, u"location"_s} + metadataKeys();
    return keys;
}

// Number and unit must be both given or both absent, and the three categories tested here need
// them. With the four texts in place, an "IC" without a value is complete, but a "Motstånd"
// without one is not.
bool isComplete(const Json& candidate)
{
    const auto has = [&](const char* key) { return !candidate[key].rowText().isEmpty(); };
    const QString category = candidate["category"].rowText().toLower();
    const bool needsValue = category == u"motstånd" || category == u"kondensator" || category == u"spole";
    return std::ranges::all_of(Keys{"name", "manufacturer", "part_number", "category"}, has)
        && has("value_number") == has("value_unit") && (!needsValue || has("value_number"));
}

bool sameNumber(const Json& left, const Json& right)
{
    if (left.rowText().isEmpty() && right.rowText().isEmpty())
        return true;
    const auto number = left.parsedNumber();
    return number && number == right.parsedNumber();
}

QString packageOf(const Json& row)
{
    return row["package"].orElse(row["package_name"]).rowText();
}

// Not symmetric: a candidate without notes matches a lot with any notes, but notes of its own must
// be equal. So the candidate has to come first.
bool sameFields(const Json& candidate, const Json& lot)
{
    const Keys texts{"name", "manufacturer", "part_number", "category", "subtype", "mounting_type", "value_unit",
        "dielectric", "polarity", "gender"};
    const Keys numbers{
        "value_number", "tolerance_percent", "voltage_rating_v", "power_rating_w", "pin_count", "pitch_mm"};
    const auto equalText = [&](const char* key) { return candidate[key].rowText() == lot[key].rowText(); };
    const auto equalNumber = [&](const char* key) { return sameNumber(candidate[key], lot[key]); };
    return std::ranges::all_of(texts, equalText) && packageOf(candidate) == packageOf(lot)
        && std::ranges::all_of(numbers, equalNumber) && (candidate["notes"].rowText().isEmpty() || equalText("notes"));
}

} // namespace

Json inventoryReuseSnapshot(const Json& lot)
{
    Json snapshot = Json::object();
    for (const QString& key : snapshotKeys())
        snapshot.set(key, lot[key]);
    return snapshot;
}

Json offlineInventoryIdentity(const Json& lot)
{
    const bool hasAllKeys = std::ranges::all_of(snapshotKeys(), [&](const QString& key) { return lot.has(key); });
    if (!hasAllKeys || lot["id"].optInt() <= 0 || lot["component_id"].optInt() <= 0)
        throw Error::state(u"Lagerkopian saknar identitetsuppgifter. Synkronisera lagret online först."_s);
    return inventoryReuseSnapshot(lot);
}

bool sameListInventoryIdentity(const Json& candidate, const Json& lot)
{
    return isComplete(candidate) && sameFields(candidate, lot);
}

std::optional<StockLot> findLikelyDuplicate(const Json& candidate, const QList<StockLot>& lots)
{
    if (!isComplete(candidate))
        return std::nullopt;
    auto matches = filtered(lots, [&](const StockLot& lot) { return lot["id"].isInt() && sameFields(candidate, lot); });
    if (matches.size() > 1) {
        // Several matches are settled only within one component, by location: with lots at 3 and 7
        // and a candidate at 7, the second is chosen. A single match skips this and is accepted
        // whatever its location.
        const Json component = matches.first()["component_id"];
        const auto isOther = [&](const StockLot& lot) { return lot["component_id"] != component; };
        if (component.isNull() || std::ranges::any_of(matches, isOther))
            return std::nullopt;
        matches.removeIf([&](const StockLot& lot) { return lot["location_id"] != candidate["location_id"]; });
    }
    return matches.size() == 1 ? std::optional(matches.first()) : std::nullopt;
}

bool sameListInventoryTarget(const Json& candidate, const Json& chosen, const QList<StockLot>& lots)
{
    const auto duplicate = findLikelyDuplicate(candidate, lots);
    // Dereferences duplicate, so the test for it must stand first in the return below. The notes
    // are compared too, because sameFields() ignores the lot's when the candidate has none.
    const auto unchanged = [&](const char* key) { return chosen[key] == (*duplicate)[key]; };
    return duplicate && std::ranges::all_of(Keys{"id", "component_id", "location_id", "location", "notes"}, unchanged)
        && sameFields(candidate, chosen);
}

} // namespace dizur
