/*
 * Turns one row of a list intake into the request that saves it. listInventorySaveIntent() checks
 * the row, then builds the body for its operation: a new component, a new lot of a known one, or a
 * refill. The last two need a chosen lot of the same identity and send that identity along as
 * `expected_inventory`. A bad row or unknown operation gives an argument error, a chosen lot that
 * does not fit gives a state error.
 */
#include "models/intake/inventory_save_intent.h"

#include "core/text.h"
#include "models/stock/lot_identity.h"

#include <cmath>

namespace dizur {
namespace {

bool isPositiveInt(const Json& value)
{
    // An empty optional compares as less than 0, so a value that is no integer gives false.
    return value.optInt() > 0;
}

Json checkedText(const Json& value)
{
    if (value.isNull())
        return {};
    // Another type is refused rather than converted to text.
    if (!value.isString())
        throw Error::argument(u"Ogiltigt textfält."_s);
    return nonBlank(value.asString());
}

Json checkedNumber(const Json& row, QLatin1StringView key)
{
    const Json& value = row[key.data()];
    if (value.isNull())
        return {};
    // The type test guards asNumber(). Only value_number may be negative: -5 passes there but not
    // as pitch_mm. A pin_count of 2.5 is refused.
    const bool valid = value.isNumber() && std::isfinite(value.asNumber())
        && (key == "value_number"_L1 || value.asNumber() >= 0) && (key != "pin_count"_L1 || value.isInt());
    if (!valid)
        throw Error::argument(u"Ogiltigt numeriskt fält."_s);
    return value;
}

Json createPayload(const Json& row)
{
    // The name is read without a check, because listInventorySaveIntent() has already required a
    // text that is not blank.
    Json payload = Json::object({{"name", trim(row["name"].asString())}, {"quantity", row["quantity"]},
        {"location_id", row["location_id"]}, {"force_new_component", true}});
    for (const char* key : {"part_number", "category", "subtype", "manufacturer", "package", "mounting_type",
             "value_unit", "dielectric", "polarity", "gender", "notes"})
        payload.set(key, checkedText(row[key]));
    for (const char* key :
        {"value_number", "tolerance_percent", "voltage_rating_v", "power_rating_w", "pin_count", "pitch_mm"})
        payload.set(key, checkedNumber(row, QLatin1StringView(key)));
    // These are sent as null whatever the row holds; its place goes only as location_id.
    for (const char* key : {"datasheet_url", "purchase_url", "location", "estimated_new_price"})
        payload.set(key, nullptr);
    return payload;
}

Json refillPayload(const Json& row, const Json& expected)
{
    // A lot may have a place as free text only; that is not the same as no place.
    const bool samePlace = expected["location_id"] == row["location_id"]
        && (!row["location_id"].isNull() || expected["location"].rowText().isEmpty());
    if (!samePlace)
        throw Error::state(u"Dubblettvalet har annan lagerplats."_s);
    // The row's quantity is the change, not the new total: 20 here means 20 more.
    return Json::object({{"quantity_delta", row["quantity"]}, {"purpose_text", "Import från lista/låda"},
        {"project_id", nullptr}, {"expected_inventory", expected}});
}

Json newLotPayload(const Json& row, const Json& expected)
{
    return Json::object({{"component_id", expected["component_id"]}, {"quantity", row["quantity"]},
        {"location_id", row["location_id"]}, {"expected_inventory", expected}});
}

} // namespace

bool isValidSaveTarget(const QString& operation, Id targetId, Id ownerId)
{
    if (targetId < 1)
        return false;
    // New lots are aimed at the owner. A refill is aimed at a lot, whose owner its id does not
    // tell, so any positive id passes.
    if (operation == save_operation::create || operation == save_operation::fromComponent)
        return targetId == ownerId;
    return operation == save_operation::adjust;
}

InventorySaveIntent listInventorySaveIntent(const Json& row, const QString& operation, Id ownerId,
    const QStringList& imagePaths, const std::optional<StockLot>& chosen)
{
    // The order matters: the name is known to be a text before it is read as one. No location is
    // fine, but one that is given must be a positive integer.
    const bool valid = ownerId > 0 && isPositiveInt(row["quantity"]) && row["name"].isString()
        && !isBlank(row["name"].asString()) && (row["location_id"].isNull() || isPositiveInt(row["location_id"]));
    if (!valid)
        throw Error::argument(u"Ogiltig inventeringsrad."_s);
    // Returns before `chosen` is looked at, so a lot passed along with a create has no effect.
    if (operation == save_operation::create)
        return {operation, ownerId, createPayload(row), imagePaths};

    // Comes before the operation is known to be valid, so an unknown one without a matching lot
    // gives this state error.
    if (!chosen || !sameListInventoryIdentity(row, *chosen))
        throw Error::state(u"Dubblettvalet saknar exakt identitet."_s);
    const Json expected = offlineInventoryIdentity(*chosen);
    if (operation == save_operation::adjust)
        return {operation, chosen->id(), refillPayload(row, expected), imagePaths};
    if (operation == save_operation::fromComponent)
        return {operation, ownerId, newLotPayload(row, expected), imagePaths};
    throw Error::argument(u"Okänd inventeringsoperation."_s);
}

} // namespace dizur
