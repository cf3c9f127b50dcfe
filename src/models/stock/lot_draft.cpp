/*
 * Turns a lot into form texts and back, driven by one table that ties each text member to its key,
 * label and kind of input. of() fills the draft by walking the table, and fieldsSoFar() walks it
 * again to parse the texts into a Json that LotFields::of() reads. fields() goes the same way but
 * first refuses a mistyped number. The location is no text and has no entry, so both directions
 * copy it separately.
 */
#include "models/stock/lot_draft.h"

#include "core/text.h"
#include "models/stock/identity_fields.h"
#include "models/stock/stock_lot.h"

#include <algorithm>

namespace dizur {

namespace {

/// Only a component's value may be below zero.
enum class Input { Text, SignedDecimal, Decimal, Integer };

struct Entry {
    LotDraft::Field field;
    const char* key;
    QStringView label;
    Input input = Input::Text;
};

// The order decides which field firstMistyped() reports: with bad text in both the tolerance and
// the pin count, it is the tolerance. A text member without an entry here would be neither checked
// nor saved.
constexpr Entry entries[] = {
    {&LotDraft::name, "name", u"Namn *"},
    {&LotDraft::category, "category", u"Kategori"},
    {&LotDraft::subtype, "subtype", u"Typ / variant"},
    {&LotDraft::valueNumber, "value_number", u"Värde", Input::SignedDecimal},
    {&LotDraft::valueUnit, "value_unit", u"Enhet"},
    {&LotDraft::tolerancePercent, "tolerance_percent", u"Tolerans %", Input::Decimal},
    {&LotDraft::package, "package", u"Kapsling"},
    {&LotDraft::mountingType, "mounting_type", u"Montering"},
    {&LotDraft::voltageRating, "voltage_rating_v", u"Märkspänning V", Input::Decimal},
    {&LotDraft::powerRating, "power_rating_w", u"Effekt W", Input::Decimal},
    {&LotDraft::dielectric, "dielectric", u"Dielektrikum"},
    {&LotDraft::polarity, "polarity", u"Polaritet / riktning"},
    {&LotDraft::pinCount, "pin_count", u"Antal pinnar", Input::Integer},
    {&LotDraft::pitchMm, "pitch_mm", u"Pitch mm", Input::Decimal},
    {&LotDraft::gender, "gender", u"Hona / hane"},
    {&LotDraft::manufacturer, "manufacturer", u"Tillverkare"},
    {&LotDraft::partNumber, "part_number", u"Artikelnummer / MPN"},
    {&LotDraft::notes, "notes", u"Övrigt / anteckning"},
    {&LotDraft::estimatedNewPrice, "estimated_new_price", u"Ungefärligt nypris/st", Input::Decimal},
    {&LotDraft::datasheetUrl, "datasheet_url", u"Databladslänk"},
    {&LotDraft::purchaseUrl, "purchase_url", u"Köp fler / söklänk"},
};

// Needs a field that has an entry, since the result of find() is dereferenced as it is.
const Entry& entryOf(LotDraft::Field field)
{
    return *std::ranges::find(entries, field, &Entry::field);
}

Json valueOf(const QString& text, Input input)
{
    if (input == Input::Text)
        return nonBlank(text);
    return input == Input::Integer ? Json(parseInteger(text)) : Json(parseDecimal(text));
}

} // namespace

LotDraft LotDraft::of(const Json& lot)
{
    LotDraft draft;
    for (const Entry& entry : entries) {
        // A whole number that arrives as 8.0 must not make its own field invalid.
        const Json& value = lot[entry.key];
        draft.*entry.field =
            entry.input == Input::Integer && value.isReal() ? numberText(value.asNumber()) : value.text();
    }
    // Replaces the text that the loop read from "package" with the one StockLot gives for the lot.
    draft.package = StockLot(lot).package();
    draft.locationId = StockLot(lot).locationId();
    return draft;
}

QString LotDraft::label(Field field)
{
    return entryOf(field).label.toString();
}

bool LotDraft::isMistyped(Field field) const
{
    const Input input = entryOf(field).input;
    if (input == Input::Text || isBlank(this->*field))
        return false;
    // Blank text was let through above, so null here means that the text is no number. "-5" is
    // accepted for the value but counts as mistyped for the tolerance.
    const Json number = valueOf(this->*field, input);
    return number.isNull() || (input != Input::SignedDecimal && number.asNumber() < 0);
}

bool LotDraft::hasMistypedNumber() const
{
    return std::ranges::any_of(entries, [this](const Entry& entry) { return isMistyped(entry.field); });
}

std::optional<LotDraft::Field> LotDraft::firstMistyped() const
{
    for (const Entry& entry : entries) {
        if (isMistyped(entry.field))
            return entry.field;
    }
    return std::nullopt;
}

LotFields LotDraft::fields() const
{
    // The check comes before the conversion because valueOf() turns unreadable text into null,
    // which would then look like a field left blank.
    if (const std::optional<Field> mistyped = firstMistyped())
        throw Error::format(invalidNumberMessage(label(*mistyped)));
    return fieldsSoFar();
}

LotFields LotDraft::fieldsSoFar() const
{
    Json values;
    for (const Entry& entry : entries)
        values.set(entry.key, valueOf(this->*entry.field, entry.input));
    LotFields result = LotFields::of(values);
    result.locationId = locationId;
    return result;
}

} // namespace dizur
