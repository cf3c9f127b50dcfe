/*
 * Turns the JSON of a deep identification into check lines, a cost line and proposed lot fields.
 * One table of details drives both what checks() lists and which keys appliedTo() takes only on
 * proof, so a detail is shown and applied under the same flag. The merge works on a copy, so the
 * lot passed in stays as it was.
 */
#include "models/stock/deep_identification.h"

#include "core/lists.h"
#include "core/text.h"

#include <cmath>

namespace dizur {
namespace {

struct Detail {
    QStringView label;
    const char* key;
    const char* verifiedKey;
    const char* reasonKey;
};

constexpr Detail details[] = {
    {u"Artikelnummer", "part_number", "part_number_verified", "part_number_reason"},
    {u"Kapsling", "package", "package_verified", "package_reason"},
    {u"Datablad", "datasheet_url", "datasheet_verified", "datasheet_reason"},
    {u"Inköpsställe", "purchase_url", "purchase_verified", "purchase_reason"},
};

} // namespace

QString DeepIdentification::Check::headline() const
{
    return label + u": "_s + (verified ? orElse(value, u"Verifierat"_s) : u"Kunde inte verifieras"_s);
}

QList<DeepIdentification::Check> DeepIdentification::checks() const
{
    return mapped(details, [this](const Detail& detail) {
        return Check{detail.label.toString(), m_json[detail.verifiedKey].isTrue(), m_json[detail.key].rowText(),
            m_json[detail.reasonKey].rowText()};
    });
}

QString DeepIdentification::costLine() const
{
    const auto cost = m_json["ai_cost_sek"].optNumber();
    QStringList parts{u"AI-kostnad: "_s + (cost ? fixedText(*cost, 3) : u"?"_s) + u" kr"_s};
    // Rounded as a percentage: 0.125 becomes 12.5 and then 13. Without a confidence the part is
    // left out, while a missing cost still shows as "?".
    if (const auto confidence = m_json["confidence"].optNumber())
        parts.append(u"säkerhet "_s + fixedText(std::round(*confidence * 100), 0) + u" %"_s);
    if (m_json["web_search_used"].isTrue())
        parts.append(u"webbsökning använd"_s);
    return parts.join(u" · ");
}

LotFields DeepIdentification::appliedTo(const Json& lot) const
{
    Json merged = lot;
    const auto take = [&](const char* key) { merged.setUnlessNull(key, nonBlank(m_json[key].text())); };
    // These three, like the price below, have no flag of their own and are taken on the proposal's
    // word.
    for (const char* key : {"name", "category", "manufacturer"})
        take(key);
    for (const Detail& detail : details) {
        // With `part_number_verified` false, a proposed "BC547" is passed over and the lot keeps
        // its own part number.
        if (m_json[detail.verifiedKey].isTrue())
            take(detail.key);
    }
    merged.setUnlessNull("estimated_new_price", m_json["estimated_new_price"].optNumber());

    LotFields fields = LotFields::of(merged);
    fields.name = orElse(fields.name, u"Komponent"_s);
    return fields;
}

} // namespace dizur
