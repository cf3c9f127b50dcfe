/*
 * Turns a parsed row into the texts that the user edits, and those texts back into a map of typed
 * values. fromMap() fills gaps in category and value from the name and the raw text. toMap()
 * parses the number fields anew each time, so isValid() has to hold back a row whose text would be
 * lost as null. The quantity is kept twice, as typed and as the last whole number read, and
 * typeQuantity() sets both.
 */
#include "models/intake/import_draft_row.h"

#include "core/text.h"
#include "models/stock/electrical_value.h"
#include "models/stock/stock_quantity.h"

namespace dizur {
namespace {

std::optional<double> decimalOf(const Json& value)
{
    // A JSON number is used directly and anything else is parsed from its text, so 4.7 and "4.7"
    // fill a field alike.
    return value.isNumber() ? value.optNumber() : parseDecimal(value.text());
}

QString fieldText(std::optional<double> number)
{
    return number ? realText(*number) : QString();
}

} // namespace

ImportDraftRow ImportDraftRow::fromMap(const Json& parsed, std::optional<Id> defaultLocation)
{
    // Shared by all lists, so numbering goes on from one list to the next. The first row made gets
    // 1, and 0 stays the mark of a row not made here.
    static int lastId = 0;
    const auto text = [&](const char* key) { return parsed[key].rowText(); };
    const auto decimal = [&](const char* key) { return fieldText(decimalOf(parsed[key])); };
    // Name and raw text are searched together, as either may hold the value or hint at the
    // category.
    const QString description = text("name") + u' ' + text("raw_text");
    const auto pinCount = parseInteger(text("pin_count"));

    ImportDraftRow row;
    row.draftId = ++lastId;
    row.typed = {
        .name = orElse(text("name"), text("raw_text")),
        .partNumber = text("part_number"),
        .category = text("category"),
        .subtype = text("subtype"),
        .manufacturer = text("manufacturer"),
        .package = text("package"),
        .mountingType = text("mounting_type"),
        .valueNumber = decimal("value_number"),
        .valueUnit = text("value_unit"),
        .tolerancePercent = decimal("tolerance_percent"),
        .voltageRating = decimal("voltage_rating_v"),
        .powerRating = decimal("power_rating_w"),
        .dielectric = text("dielectric"),
        .polarity = text("polarity"),
        .pinCount = pinCount ? intText(*pinCount) : QString(),
        .pitchMm = decimal("pitch_mm"),
        .gender = text("gender"),
        .notes = text("notes"),
        .locationId = defaultLocation,
    };
    // A category that was read stays. The unit passed on is the one read, before the step below
    // can replace it.
    if (row.typed.category.isEmpty())
        row.typed.category = inferInventoryCategory(description, text("value_unit")).value_or(QString());
    // The description is searched only when no number was read: with value_number 10 and the name
    // "4K7", the row keeps 10.
    if (const auto found = row.typed.valueNumber.isEmpty() ? parseElectricalValue(description) : std::nullopt) {
        // A number means nothing without its own unit: "4K7" is 4.7 kΩ, whatever unit the row names.
        row.typed.valueNumber = realText(found->number);
        row.typed.valueUnit = found->unit;
    }
    const Json& quantity = parsed["quantity"];
    // A number loses its decimals, so 2.9 becomes 2, and a quantity that cannot be read becomes 1.
    // Going through typeQuantity() fills the text field as well.
    row.typeQuantity(
        intText((quantity.isNumber() ? quantity.optTruncated() : parseInteger(quantity.text())).value_or(1)));
    row.confidence = decimalOf(parsed["confidence"]);
    row.rawText = text("raw_text");
    return row;
}

Json ImportDraftRow::toMap() const
{
    // The quantity is the last whole number read, not the text in the field, so check isValid()
    // before saving this map.
    return Json::object({
        {"name", typed.name},
        {"quantity", quantity},
        {"category", typed.category},
        {"subtype", typed.subtype},
        {"manufacturer", typed.manufacturer},
        {"part_number", typed.partNumber},
        {"package", typed.package},
        {"mounting_type", typed.mountingType},
        {"value_number", parseDecimal(typed.valueNumber)},
        {"value_unit", typed.valueUnit},
        {"tolerance_percent", parseDecimal(typed.tolerancePercent)},
        {"voltage_rating_v", parseDecimal(typed.voltageRating)},
        {"power_rating_w", parseDecimal(typed.powerRating)},
        {"dielectric", typed.dielectric},
        {"polarity", typed.polarity},
        {"pin_count", parseInteger(typed.pinCount)},
        {"pitch_mm", parseDecimal(typed.pitchMm)},
        {"gender", typed.gender},
        {"notes", typed.notes},
        {"location_id", typed.locationId},
    });
}

QString ImportDraftRow::summary() const
{
    const auto number = parseDecimal(typed.valueNumber);
    // The unit is shown only beside a readable number, and the trim removes the space left when
    // there is no unit.
    const QString value = number ? trim(numberText(*number) + u' ' + typed.valueUnit) : QString();
    return joinNonEmpty({trim(typed.category), value, intText(quantity) + u" st"_s}, u" · ");
}

bool ImportDraftRow::isValid() const
{
    // The card says "Ogiltigt tal" beneath such a field; saving the row would drop what stands there. A quantity that
    // stands mistyped would be saved as the one before it.
    return !isBlank(typed.name) && quantity >= 1 && quantity <= maxStockQuantity && quantityRefusal().isEmpty()
        && !typed.hasMistypedNumber();
}

QString ImportDraftRow::quantityRefusal() const
{
    return pieceCountRefusal(quantityText, 1);
}

void ImportDraftRow::typeQuantity(const QString& text)
{
    quantityText = text;
    // The text is kept even when unreadable, so that quantityRefusal() can report it. After "12",
    // an emptied field leaves the quantity at 12. A typed 0 is a whole number and is stored, and
    // isValid() then refuses it.
    quantity = parseInteger(text).value_or(quantity);
}

} // namespace dizur
