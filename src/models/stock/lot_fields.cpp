/*
 * Converts between a lot's Json and typed members, and merges a form's edits into a lot that may
 * have changed meanwhile. of() reads the keys, description() writes them back without location and
 * price, and rebasedOn() works member by member on three sets of values. Each lists the members by
 * hand, so a new member must be added to each that should handle it.
 */
#include "models/stock/lot_fields.h"

#include "core/edits.h"

namespace dizur {

LotFields LotFields::of(const Json& lot)
{
    // Null becomes no value, while a text that is present but empty stays an empty text. The name
    // is not optional and so bypasses this.
    const auto text = [&](const char* key) {
        return lot[key].isNull() ? std::nullopt : std::optional(lot[key].text());
    };
    // Designated initializers must follow the order in which the struct declares its members; one
    // that is left out just gets its default.
    return {
        .name = lot["name"].text(),
        .partNumber = text("part_number"),
        .category = text("category"),
        .subtype = text("subtype"),
        .manufacturer = text("manufacturer"),
        .package = text(lot.has("package") ? "package" : "package_name"),
        .mountingType = text("mounting_type"),
        .valueNumber = lot["value_number"].parsedNumber(),
        .valueUnit = text("value_unit"),
        .tolerancePercent = lot["tolerance_percent"].parsedNumber(),
        .voltageRating = lot["voltage_rating_v"].parsedNumber(),
        .powerRating = lot["power_rating_w"].parsedNumber(),
        .dielectric = text("dielectric"),
        .polarity = text("polarity"),
        .pinCount = lot["pin_count"].parsedInt(),
        .pitchMm = lot["pitch_mm"].parsedNumber(),
        .gender = text("gender"),
        .notes = text("notes"),
        .datasheetUrl = text("datasheet_url"),
        .purchaseUrl = text("purchase_url"),
        .locationId = lot["location_id"].optTruncated(),
        .estimatedNewPrice = lot["estimated_new_price"].parsedNumber(),
    };
}

Json LotFields::description() const
{
    return Json::object({
        {"name", name},
        {"part_number", partNumber},
        {"category", category},
        {"subtype", subtype},
        {"manufacturer", manufacturer},
        {"package", package},
        {"mounting_type", mountingType},
        {"value_number", valueNumber},
        {"value_unit", valueUnit},
        {"tolerance_percent", tolerancePercent},
        {"voltage_rating_v", voltageRating},
        {"power_rating_w", powerRating},
        {"dielectric", dielectric},
        {"polarity", polarity},
        {"pin_count", pinCount},
        {"pitch_mm", pitchMm},
        {"gender", gender},
        {"notes", notes},
        {"datasheet_url", datasheetUrl},
        {"purchase_url", purchaseUrl},
    });
}

LotFields LotFields::rebasedOn(const LotFields& shown, const LotFields& current) const
{
    // Starts from the stored lot, so a member missing from the list below would lose the user's
    // edit. With a tolerance shown as 5, typed as 10 and by now stored as 1, the result is 10; had
    // the user left it at 5, it would be 1.
    LotFields rebased = current;
    const auto keepChanged = [&](auto LotFields::* member) {
        keepEdited(rebased.*member, this->*member, shown.*member);
    };
    keepChanged(&LotFields::name);
    keepChanged(&LotFields::partNumber);
    keepChanged(&LotFields::category);
    keepChanged(&LotFields::subtype);
    keepChanged(&LotFields::manufacturer);
    keepChanged(&LotFields::package);
    keepChanged(&LotFields::mountingType);
    keepChanged(&LotFields::valueNumber);
    keepChanged(&LotFields::valueUnit);
    keepChanged(&LotFields::tolerancePercent);
    keepChanged(&LotFields::voltageRating);
    keepChanged(&LotFields::powerRating);
    keepChanged(&LotFields::dielectric);
    keepChanged(&LotFields::polarity);
    keepChanged(&LotFields::pinCount);
    keepChanged(&LotFields::pitchMm);
    keepChanged(&LotFields::gender);
    keepChanged(&LotFields::notes);
    keepChanged(&LotFields::datasheetUrl);
    keepChanged(&LotFields::purchaseUrl);
    keepChanged(&LotFields::locationId);
    keepChanged(&LotFields::estimatedNewPrice);
    return rebased;
}

} // namespace dizur
