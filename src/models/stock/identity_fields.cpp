/*
 * Defines which fields identify a component, in what order, and what their input may hold. The
 * table in identityFields() is the source for the labels and number kinds that
 * identityFieldRefusal() uses and for the first part of metadataKeys(), so a change to a row or
 * its order reaches both. The lists are built once, on first use, and then shared.
 */
#include "models/stock/identity_fields.h"

#include "core/lists.h"
#include "core/text.h"

namespace dizur {

std::span<const IdentityField> identityFields()
{
    using enum IdentityField::Kind;
    // Static, because the returned span only points at these entries and must outlive the call.
    static const IdentityField fields[] = {
        {u"name"_s, u"Namn"_s, Text},
        {u"part_number"_s, u"Artikelnummer"_s, Text},
        {u"category"_s, u"Kategori"_s, Text},
        {u"subtype"_s, u"Undertyp"_s, Text},
        {u"manufacturer"_s, u"Tillverkare"_s, Text},
        {u"package"_s, u"Kapsling"_s, Text},
        {u"mounting_type"_s, u"Monteringstyp"_s, Text},
        {u"value_number"_s, u"Tekniskt värde"_s, SignedReal},
        {u"value_unit"_s, u"Enhet"_s, Text},
        {u"tolerance_percent"_s, u"Tolerans (%)"_s, Real},
        {u"voltage_rating_v"_s, u"Märkspänning (V)"_s, Real},
        {u"power_rating_w"_s, u"Märkeffekt (W)"_s, Real},
        {u"dielectric"_s, u"Dielektrikum"_s, Text},
        {u"polarity"_s, u"Polaritet"_s, Text},
        {u"pin_count"_s, u"Antal ben"_s, Integer},
        {u"pitch_mm"_s, u"Delning (mm)"_s, Real},
        {u"gender"_s, u"Kontakttyp"_s, Text},
        {u"notes"_s, u"Anteckningar"_s, Text},
    };
    return fields;
}

QString identityFieldRefusal(const IdentityField& field, QStringView text)
{
    using enum IdentityField::Kind;
    if (field.kind == Text || isBlank(text))
        return {};
    // An empty optional compares as less than any number, so text that does not parse fails `>= 0`
    // just as a negative number does. "-5" is refused for a voltage rating but fits
    // `value_number`, the only SignedReal.
    const bool fits = field.kind == Integer ? parseInteger(text) >= 0
        : field.kind == Real                ? parseDecimal(text) >= 0
                                            : parseDecimal(text).has_value();
    return fits ? QString() : invalidNumberMessage(field.label);
}

const QStringList& linkKeys()
{
    static const QStringList keys{u"datasheet_url"_s, u"purchase_url"_s, u"estimated_new_price"_s};
    return keys;
}

const QStringList& metadataKeys()
{
    // 18 identity keys and 3 link keys make 21.
    static const QStringList keys = mapped(identityFields(), &IdentityField::key) + linkKeys();
    return keys;
}

bool isInventoryEpoch(const QString& text)
{
    // The number has 1 to 20 digits and no leading zero, and the hexadecimal letters must be
    // small. Twenty digits can exceed 64 bits, so the number is checked as text and not converted.
    static const QRegularExpression epoch = pattern(u"^[1-9][0-9]{0,19}-[0-9a-f]{32}$");
    return epoch.match(text).hasMatch();
}

} // namespace dizur
