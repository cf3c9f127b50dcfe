/*
 * Matches the rows of a kit's component list with stock lots. Both sides are first reduced to
 * Traits, with names stripped to letters and digits and resistances in ohms, and mayServe then
 * compares one pair at a time. compareWithStock collects the hits and their summed quantity in a
 * ComparedPart, whose texts are built from that result.
 */
#include "models/kits/kit_comparison.h"

#include "core/lists.h"
#include "core/text.h"

#include <QRegularExpression>

namespace dizur {
namespace {

constexpr QChar ohmSign = u'\u2126';
constexpr QChar omega = u'\u03A9';
constexpr QChar smallOmega = u'\u03C9';

/// What a part asks for or a lot is.
struct Traits {
    QString name;
    QString partNumber;
    /// Of a resistor only.
    std::optional<double> ohms;
    bool isLed = false;
    bool isRed = false;
};

QString normalized(const QString& text)
{
    static const QRegularExpression other = pattern(u"[^a-zåäö0-9]");
    // Spacing and punctuation drop out, so "LM-358 N" and "lm358n" compare equal.
    return text.toLower().remove(other);
}

bool namesResistor(const QString& lowerCase)
{
    return lowerCase.contains(u"motstånd") || lowerCase.contains(u"resistor") || lowerCase.contains(u"resistans");
}

bool namesLed(const QString& lowerCase)
{
    // The word boundaries keep "ledning" from reading as an LED.
    static const QRegularExpression led = pattern(uR"(\bled\b|lysdiod)");
    return lowerCase.contains(led);
}

bool namesRed(const QString& lowerCase)
{
    static const QRegularExpression red = pattern(uR"(\bröd\w*|\bred\b|\brouge\b)");
    return lowerCase.contains(red);
}

std::optional<double> resistanceFromText(QString text)
{
    static const QRegularExpression resistance =
        pattern(uR"((\d+(?:\.\d+)?)\s*([kKmM]?)\s*(?:\x{03A9}|\x{03C9}|[oO][hH][mM]))");
    // "4,7 kΩ" becomes "4.7 kΩ" and gives 4.7 × 1000 = 4700. The unit is required, so "10k" alone
    // gives nothing.
    const auto match = resistance.match(text.replace(ohmSign, omega).replace(u',', u'.'));
    const auto number = parseNumber(match.capturedView(1));
    if (!number)
        return std::nullopt;
    const QStringView prefix = match.capturedView(2);
    return *number * (prefix.isEmpty() ? 1 : prefix == u"M" ? 1e6 : prefix == u"m" ? 1e-3 : 1e3);
}

/// Case plays no part, except that it tells mega from milli.
std::optional<double> ohmsPer(QString unit)
{
    unit.replace(ohmSign, omega).replace(smallOmega, omega);
    // Lower-casing turns Ω into ω, so it is turned back for the comparisons below.
    const QString lower = unit.toLower().replace(smallOmega, omega);
    if (lower == u"\u03A9" || lower == u"ohm")
        return 1;
    if (lower == u"k\u03A9" || lower == u"kohm")
        return 1e3;
    if (unit == u"M\u03A9" || unit == u"MOhm" || unit == u"Mohm" || lower == u"megohm")
        return 1e6;
    return unit == u"m\u03A9" ? std::optional(1e-3) : std::nullopt;
}

std::optional<double> resistanceFromInventory(const StockLot& lot)
{
    const auto number = parseDecimal(lot["value_number"].text());
    const auto factor = ohmsPer(lot.valueUnit());
    // The name is the fallback when the number or the unit cannot be read.
    return number && factor ? *number * *factor : resistanceFromText(lot.name());
}

Traits traitsOf(const KitPart& part)
{
    const QString text = part.name().toLower();
    // The name is read in its own case, since lower case would turn mega into milli.
    const auto ohms = namesResistor(text) ? resistanceFromText(part.name()) : std::nullopt;
    return {normalized(text), {}, ohms, namesLed(text), namesRed(text)};
}

Traits traitsOf(const StockLot& lot)
{
    const QString text = QStringList{lot.name(), lot.category(), lot.subtype()}.join(u' ').toLower();
    const auto ohms = namesResistor(text) ? resistanceFromInventory(lot) : std::nullopt;
    // Colour is sought in the name and subtype only, while the kind of part may also come from the
    // category.
    const bool isRed = namesRed((lot.name() + u' ' + lot.subtype()).toLower());
    return {normalized(lot.name()), normalized(lot.partNumber()), ohms, namesLed(text), isRed};
}

bool mayServe(const Traits& lot, const Traits& part)
{
    // An empty name would equal the empty part number of a lot that has none.
    if (part.name.isEmpty())
        return false;
    // The tolerance absorbs rounding in the floating-point products: 4700 ohms allows a difference
    // of 0.047.
    const bool sameResistance = part.ohms && lot.ohms && std::abs(*part.ohms - *lot.ohms) <= *part.ohms * 0.00001;
    const bool sameLed = part.isLed && lot.isLed && (!part.isRed || lot.isRed);
    return lot.name == part.name || lot.partNumber == part.name || sameResistance || sameLed;
}

} // namespace

QString ComparedPart::stockText() const
{
    if (!isCompared)
        return u"Ej lagerkontrollerad"_s;
    if (candidates.isEmpty())
        return u"Ingen kandidat hittad – kontrollera manuellt"_s;
    if (isEnough())
        return u"Möjlig lagerträff: %1 st · kontrollera specifikation"_s.arg(available);
    return u"Otillräckligt antal: %1 av %2 st"_s.arg(available).arg(part.quantity());
}

QString ComparedPart::locationText() const
{
    if (candidates.isEmpty())
        return {};
    const QString more = candidates.size() > 1 ? u" (+%1 lagerposter)"_s.arg(candidates.size() - 1) : QString();
    return u"Plats: "_s + orElse(candidates.first().location(), u"Okänd plats"_s) + more;
}

QList<ComparedPart> compareWithStock(const QList<KitPart>& parts, QList<StockLot> lots)
{
    sortBy(lots, [](const StockLot& lot) { return -double(lot.quantity()); });
    // The traits are worked out once per lot and share their indexes with the sorted lots, so the
    // order must not change after this.
    const QList<Traits> stock = mapped(lots, [](const StockLot& lot) { return traitsOf(lot); });
    return mapped(parts, [&](const KitPart& part) {
        const Traits wanted = traitsOf(part);
        ComparedPart compared{.part = part, .isCompared = true};
        for (qsizetype index = 0; index < stock.size(); ++index) {
            if (!mayServe(stock[index], wanted))
                continue;
            compared.candidates.append(lots.at(index));
            // A lot that suits several parts counts in full for each of them.
            compared.available += lots.at(index).quantity();
        }
        return compared;
    });
}

} // namespace dizur
