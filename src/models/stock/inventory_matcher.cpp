/*
 * Ranks the lots of a stock against one line of a component list. Lots and requirements are both
 * reduced to the same comparable Properties, the lots once in the constructor and the requirement
 * on each call. scoreOf() then drops a lot at the first contradiction or adds up points for what
 * agrees, and matchRequirement() keeps those with enough points, sorts them and puts the reasons
 * into words. Copies of a matcher share one constant Stock.
 */
#include "models/stock/inventory_matcher.h"

#include "core/lists.h"

#include <QHash>

#include <cmath>
#include <string>

namespace dizur {

namespace {

// Category (24), package (20) or voltage (12) alone is enough to be offered, and so are two words
// at 6 each; polarity (8) or a single word is not.
constexpr int leastOffered = 12;
// A value alone (45) is offered but not strong; with a fitting package it reaches 65 and is.
constexpr int leastStrong = 55;
constexpr double slack = 1e-9;

// Each reason is a bit number in Score::reasons and an index into the list in reasonWords(), so
// both must keep the same order.
enum Reason { PartNumber, Category, Value, Package, Voltage, Power, Tolerance, Dielectric, Polarity, Text };

/// A normalised text, as bytes because those compare fastest; nothing when the field is not stated.
using Word = std::optional<std::string>;

std::string normalized(const QString& text)
{
    return normalizeInventoryText(text).toStdString();
}

// Emptiness is tested before normalising, so a text such as "?" counts as stated although its Word
// is empty.
Word stated(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? Word(normalized(*text)) : std::nullopt;
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// What a lot has or a requirement asks for, in comparable form.
struct Properties {
    std::optional<double> value;
    std::optional<double> voltage;
    std::optional<double> power;
    std::optional<double> tolerance;
    std::optional<bool> polarized;
    Word partNumber;
    Word category;
    Word package;
    Word dielectric;
    std::string text;
};

// A number without a unit is not taken as a value, as its scale is unknown. Polarity is read from
// parts of words: "non" or "opol" means nonpolar, any other text polarized, and no text leaves it
// open. The dielectric is normalised before stated() sees it, so one without usable characters
// counts as not stated.
Properties propertiesOf(const StockLot& lot)
{
    const auto number = lot.valueNumber();
    const bool hasValue = number && !lot["value_unit"].isNull();
    const std::string polarity = normalized(lot.polarity());
    const bool nonpolar = contains(polarity, "non") || contains(polarity, "opol");
    const QStringList words{lot.name(), lot.partNumber(), lot.category(), lot.subtype(), lot.package()};
    return {
        .value = hasValue ? std::optional(canonicalElectricalValue(lot.valueUnit(), *number)) : std::nullopt,
        .voltage = lot.voltageRating(),
        .power = lot.powerRating(),
        .tolerance = lot.tolerancePercent(),
        .polarized = polarity.empty() ? std::nullopt : std::optional(!nonpolar),
        .partNumber = stated(lot.partNumber()),
        .category = stated(lot.category()),
        .package = stated(lot.package()),
        .dielectric = stated(normalizeInventoryText(lot.dielectric())),
        .text = normalized(words.join(u' ')),
    };
}

Properties propertiesOf(const BomRequirement& line)
{
    const auto& value = line.value;
    return {
        .value = value ? std::optional(canonicalElectricalValue(value->unit, value->number)) : std::nullopt,
        .voltage = line.voltage,
        .power = line.power,
        .tolerance = line.tolerance,
        .polarized = line.polarity ? std::optional(*line.polarity == u"polarized") : std::nullopt,
        .partNumber = stated(line.partNumber),
        .category = stated(line.category),
        .package = stated(line.package),
        .dielectric = stated(line.dielectric),
        .text = normalized(line.label),
    };
}

/// The words of the label to look for; none when the line states a value or a category.
std::vector<std::string> searchWordsOf(const BomRequirement& line)
{
    std::vector<std::string> words;
    if (line.value || line.category)
        return words;
    for (const QString& word : normalizeInventoryText(line.label).split(u' ')) {
        // Length is counted in characters, before the conversion to UTF-8 where "ö" takes two
        // bytes. "LM358 dip 8" yields "lm358" and "dip".
        if (word.size() >= 3)
            words.push_back(word.toStdString());
    }
    return words;
}

// Compares relative to the larger value, so the same limit serves picofarads and megaohms: 1000
// and 1000.05 are the same, 1000 and 1001 are not. Two zeros are handled first to avoid dividing
// by zero.
bool sameValue(double a, double b)
{
    const double larger = std::max(std::abs(a), std::abs(b));
    return larger == 0 || std::abs(a - b) / larger < 0.0001;
}

// The slack lets ratings that are equal but for rounding pass.
bool atMost(double a, double b)
{
    return a <= b + slack;
}

struct Score {
    int points = 0;
    unsigned reasons = 0;

    void earn(Reason reason, int worth)
    {
        points += worth;
        reasons |= 1U << reason;
    }

    /// False on a conflict. A property that either side leaves open neither earns nor conflicts.
    template <class T, class Fits = std::equal_to<>>
    bool compare(Reason reason, int worth, const std::optional<T>& a, const std::optional<T>& b, Fits fits = {})
    {
        if (!a || !b)
            return true;
        // Points are added before the fit is known. That does no harm, because scoreOf() discards
        // the whole score on a conflict.
        earn(reason, worth);
        return fits(*a, *b);
    }

    // A part number makes a match strong whatever the other points are.
    bool isStrong() const { return points >= leastStrong || (reasons & (1U << PartNumber)) != 0; }
};

/// No points on a conflict.
Score scoreOf(const Properties& wanted, const std::vector<std::string>& words, const Properties& lot)
{
    Score score;
    // The value is the one property that a lot must state if the requirement does; others may be
    // missing. For 100 nF, 25 V and 0805, a lot of 100 nF, 50 V and 0805 earns 45 + 12 + 20 = 77,
    // while one of 16 V is dropped. Tolerance has its sides swapped, since the lot's must be at
    // most the one asked for: 1 % serves for 5 %.
    const bool fits = (!wanted.value || lot.value) && score.compare(Value, 45, wanted.value, lot.value, sameValue)
        && score.compare(PartNumber, 120, wanted.partNumber, lot.partNumber)
        && score.compare(Category, 24, wanted.category, lot.category)
        && score.compare(Package, 20, wanted.package, lot.package)
        && score.compare(Voltage, 12, wanted.voltage, lot.voltage, atMost)
        && score.compare(Power, 12, wanted.power, lot.power, atMost)
        && score.compare(Tolerance, 10, lot.tolerance, wanted.tolerance, atMost)
        && score.compare(Dielectric, 10, wanted.dielectric, lot.dielectric)
        && score.compare(Polarity, 8, wanted.polarized, lot.polarized);
    if (!fits)
        return {};

    // A part number such as "?" normalises to nothing, which every label would contain.
    if (!wanted.partNumber && lot.partNumber && !lot.partNumber->empty() && contains(wanted.text, *lot.partNumber))
        score.earn(PartNumber, 100);
    for (const std::string& word : words) {
        if (contains(lot.text, word))
            score.earn(Text, 6);
    }
    return score;
}

QStringList reasonWords(unsigned reasons)
{
    static const QStringList words{u"artikelnummer"_s, u"kategori"_s, u"värde"_s, u"kapsling"_s, u"spänning"_s,
        u"effekt"_s, u"tolerans"_s, u"dielektrikum"_s, u"polaritet"_s, u"text"_s};
    QStringList earned;
    for (qsizetype reason = 0; reason < words.size(); ++reason) {
        if ((reasons & (1U << reason)) != 0)
            earned.append(words[reason]);
    }
    return earned;
}

} // namespace

struct InventoryMatcher::Stock {
    // Both lists run in parallel: the properties at an index belong to the lot at that index.
    QList<StockLot> lots;
    QList<Properties> properties;
};

InventoryMatcher::InventoryMatcher(const QList<StockLot>& lots)
    : m_stock(std::make_shared<Stock>(Stock{lots, mapped(lots, [](const StockLot& lot) { return propertiesOf(lot); })}))
{
}

QList<InventoryMatch> InventoryMatcher::matchRequirement(const BomRequirement& requirement) const
{
    const Properties wanted = propertiesOf(requirement);
    const auto words = searchWordsOf(requirement);

    std::vector<std::pair<Score, qsizetype>> offered;
    for (qsizetype index = 0; index < m_stock->lots.size(); ++index) {
        if (const Score score = scoreOf(wanted, words, m_stock->properties[index]); score.points >= leastOffered)
            offered.emplace_back(score, index);
    }
    // The index breaks ties, which keeps equals in stock order although the sort itself is not
    // stable.
    std::ranges::sort(offered, {}, [](const auto& entry) { return std::pair(-entry.first.points, entry.second); });

    QHash<unsigned, QStringList> reasonLists;
    return mapped(offered, [&](const auto& entry) {
        const auto& [score, index] = entry;
        // Lots with the same set of reasons share one list. An empty list can mark one not yet
        // made, because an offered lot has points and so at least one reason.
        QStringList& reasons = reasonLists[score.reasons];
        if (reasons.isEmpty())
            reasons = reasonWords(score.reasons);
        return InventoryMatch{m_stock->lots[index], score.points, score.isStrong(), reasons, index};
    });
}

} // namespace dizur
