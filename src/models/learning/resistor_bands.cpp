/*
 * Turns colour keys into a resistance, a tolerance and their display texts. Each lookup goes
 * through resistorColor(), which searches the one table in resistorColors(). ohms() and
 * tolerancePercent() do the arithmetic, and the two text methods only format what they return.
 */
#include "models/learning/resistor_bands.h"

#include "core/lists.h"
#include "core/numbers.h"
#include "core/text.h"

#include <cmath>

namespace dizur {

const QList<ResistorBandOption>& resistorColors()
{
    // An empty digit or tolerance means that the colour has no meaning in that place; gold and
    // silver, for example, serve only as multiplier or tolerance.
    static const QList<ResistorBandOption> colors = {
        {u"black"_s, u"Svart"_s, 0xFF171717, 0, 1, {}},
        {u"brown"_s, u"Brun"_s, 0xFF795548, 1, 10, 1},
        {u"red"_s, u"Röd"_s, 0xFFD32F2F, 2, 100, 2},
        {u"orange"_s, u"Orange"_s, 0xFFF57C00, 3, 1e3, 3},
        {u"yellow"_s, u"Gul"_s, 0xFFFBC02D, 4, 1e4, 4},
        {u"green"_s, u"Grön"_s, 0xFF388E3C, 5, 1e5, 0.5},
        {u"blue"_s, u"Blå"_s, 0xFF1976D2, 6, 1e6, 0.25},
        {u"violet"_s, u"Violett"_s, 0xFF7B1FA2, 7, 1e7, 0.1},
        {u"grey"_s, u"Grå"_s, 0xFF757575, 8, 1e8, 0.05},
        {u"white"_s, u"Vit"_s, 0xFFF5F5F5, 9, 1e9, {}},
        {u"gold"_s, u"Guld"_s, 0xFFD4AF37, {}, 0.1, 5},
        {u"silver"_s, u"Silver"_s, 0xFFB0BEC5, {}, 0.01, 10},
    };
    return colors;
}

const ResistorBandOption& resistorColor(const QString& key)
{
    // The key must be one from the table.
    const auto found = std::ranges::find(resistorColors(), key, &ResistorBandOption::key);
    Q_ASSERT(found != resistorColors().end());
    return *found;
}

QString formatOhms(double ohms)
{
    // Largest unit first, as the first that fits wins: 4700 passes over GΩ and MΩ and becomes 4.7
    // with kΩ.
    for (const auto& [size, unit] : {std::pair{1e9, u" GΩ"_s}, {1e6, u" MΩ"_s}, {1e3, u" kΩ"_s}}) {
        if (ohms >= size)
            return trimmedText(ohms / size, 3) + unit;
    }
    return trimmedText(ohms, 3) + u" Ω"_s;
}

double ResistorBands::ohms() const
{
    // Brown, black and red give 10 * 1 + 0 = 10, times 100 = 1000 ohms. value() throws for a
    // colour without a digit.
    int digits = 10 * resistorColor(band1).digit.value() + resistorColor(band2).digit.value();
    if (bandCount == 5)
        digits = 10 * digits + resistorColor(band3).digit.value();
    return digits * resistorColor(multiplier).multiplier;
}

double ResistorBands::tolerancePercent() const
{
    return resistorColor(tolerance).tolerance.value();
}

QString ResistorBands::valueText() const
{
    const double percent = tolerancePercent();
    // Whole percentages get no decimals, others two, so that 0.25 is not rounded away.
    return formatOhms(ohms()) + u"  ±"_s + fixedText(percent, percent == std::floor(percent) ? 0 : 2) + u" %"_s;
}

QString ResistorBands::rangeText() const
{
    const double margin = ohms() * tolerancePercent() / 100;
    return formatOhms(ohms() - margin) + u" – "_s + formatOhms(ohms() + margin);
}

QList<quint32> ResistorBands::colors() const
{
    QStringList keys = {band1, band2, multiplier, tolerance};
    // Index 2 puts the third digit between band2 and the multiplier.
    if (bandCount == 5)
        keys.insert(2, band3);
    return mapped(keys, [](const QString& key) { return resistorColor(key).color; });
}

} // namespace dizur
