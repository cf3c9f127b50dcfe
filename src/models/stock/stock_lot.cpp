/*
 * Builds the texts that describe a lot from its JSON fields. displayName() decides whether the
 * stored name says enough or category and value should replace it, and detailLine() builds on that
 * choice to avoid repeating it.
 */
#include "models/stock/stock_lot.h"

#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace dizur {

namespace {

bool isReadableName(const QString& name)
{
    static const QStringList generic{u"komponent"_s, u"component"_s, u"motstånd"_s, u"resistor"_s, u"kondensator"_s,
        u"capacitor"_s, u"diod"_s, u"diode"_s, u"led"_s, u"transistor"_s, u"ic"_s};
    const QString lower = name.toLower();
    const bool isDump = name.size() > 72 || lower.contains(u"totalt:") || isLabelledLine(name);
    // The generic words are compared with the whole name: "Motstånd" is refused, but "Motstånd
    // 10k" is kept.
    return !name.isEmpty() && !isDump && !generic.contains(lower);
}

} // namespace

QString StockLot::package() const
{
    return orElse(m_json["package"].rowText(), m_json["package_name"].rowText());
}

QList<Id> StockLot::componentLotIds() const
{
    QList<Id> ids;
    for (const Json& item : m_json["component_lot_ids"].items()) {
        // An entry that does not read as a number is skipped.
        if (const auto id = item.optTruncated())
            ids.append(*id);
    }
    std::ranges::sort(ids);
    return ids;
}

QString StockLot::valueLabel() const
{
    const auto number = valueNumber();
    return number ? trim(valueNumberText(*number) + u' ' + valueUnit()) : QString();
}

QString StockLot::displayName() const
{
    QString stored = name();
    if (isReadableName(stored))
        return stored;
    // An unreadable stored name still comes back when the lot has neither category nor value.
    return orElse(joinNonEmpty({category(), valueLabel()}, u" · "), orElse(stored, u"Komponent"_s));
}

QString StockLot::detailLine() const
{
    const QString shown = displayName().toLower();
    // A text counts as shown wherever it occurs in the name, whatever its case.
    const auto unlessShown = [&](const QString& text) { return shown.contains(text.toLower()) ? QString() : text; };
    const QString variant = subtype().toLower() == u"komponent" ? QString() : subtype();
    return joinNonEmpty(
        {unlessShown(category()), unlessShown(valueLabel()), variant, package(), mountingType()}, u" · ");
}

QString valueNumberText(double value)
{
    const double magnitude = std::abs(value);
    const bool isTiny = magnitude > 0 && magnitude < 0.1;
    // For 0.0047 the logarithm is about -2.3, rounded down to -3, which gives 2 + 3 = 5 decimals.
    // Zero is kept out of this branch, since its logarithm is infinite.
    return trimmedText(value, isTiny ? 2 - int(std::floor(std::log10(magnitude))) : 3);
}

bool isLabelledLine(const QString& text)
{
    const QString lower = text.toLower();
    return lower.contains(u"kategori:")
        && (lower.contains(u"värde:") || lower.contains(u"antal:") || lower.contains(u"totalt:"));
}

} // namespace dizur
