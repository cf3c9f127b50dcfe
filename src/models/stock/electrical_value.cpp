/*
 * Reads electrical values and categories out of free text and scales values to base units so that
 * they can be compared. A value is read with its micro signs folded to "u", first as a number with
 * a unit and then as a resistor code; it stays unscaled until canonicalElectricalValue() is
 * applied. Category inference runs apart from this, on normalised words and a unit that the caller
 * passes in.
 */
#include "models/stock/electrical_value.h"

#include "core/numbers.h"
#include "core/text.h"

#include <QHash>

#include <algorithm>

namespace dizur {

namespace {

// Unicode has two characters for micro that look the same. Both are folded to "u", so patterns and
// tables need only one spelling.
constexpr QChar microSign = u'\u00B5';
constexpr QChar greekMu = u'\u03BC';

QString foldMicro(QString text)
{
    return text.replace(microSign, u'u').replace(greekMu, u'u');
}

bool isKept(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || QStringView(u"åäöω.+/-").contains(c);
}

// Spelled-out ohm units become symbols, so "10 kohm" gives 10 and "kΩ". Other units keep the case
// in which they were written.
std::optional<ParsedValue> valueOf(const QString& numberText, const QString& unit)
{
    static const QHash<QString, QString> spelledOut{{u"ohm"_s, u"Ω"_s}, {u"kohm"_s, u"kΩ"_s}, {u"mohm"_s, u"MΩ"_s}};
    const auto number = parseDecimal(numberText);
    if (!number)
        return std::nullopt;
    return ParsedValue{*number, spelledOut.value(unit.toLower(), unit)};
}

std::optional<ParsedValue> resistorCodeValue(const QString& text)
{
    static const CaselessPattern code(uR"(\b([0-9]+)\s*([RKM])\s*([0-9]+)?\b)");
    static const QHash<QString, QString> units{{u"R"_s, u"Ω"_s}, {u"K"_s, u"kΩ"_s}, {u"M"_s, u"MΩ"_s}};
    const auto match = code.match(text);
    const auto whole = parseNumber(match.captured(1));
    if (!whole)
        return std::nullopt;
    // The digits after the letter are decimals: "4K7" gives 4 + 0.7 = 4.7 kΩ, and "4K07" gives
    // 4.07 because the zero is kept. "10K" has no such digits and adds 0.
    const double fraction = parseNumber(u"0."_s + match.captured(3)).value_or(0);
    return ParsedValue{*whole + fraction, units.value(match.captured(2).toUpper())};
}

} // namespace

QString normalizeInventoryText(const QString& text)
{
    // Lower case must come first, because isKept() knows only small letters. "10 kΩ, 1%" becomes
    // "10 kω 1".
    QString folded = foldMicro(text.toLower());
    std::ranges::replace_if(folded, std::not_fn(isKept), QChar(u' '));
    return std::move(folded).simplified();
}

std::optional<ParsedValue> parseElectricalValue(const QString& text)
{
    static const CaselessPattern withUnit(
        uR"(\b([0-9]+(?:[.,][0-9]+)?)\s*(pF|nF|uF|mF|F|kΩ|MΩ|Ω|ohm|kohm|mohm|uH|mH|H)\b)");
    const QString folded = foldMicro(text);
    const auto match = withUnit.match(folded);
    // The resistor code is tried only when no number with a unit was found. If the pattern matches
    // but its number cannot be parsed, the result is empty.
    return match.hasMatch() ? valueOf(match.captured(1), match.captured(2)) : resistorCodeValue(folded);
}

double canonicalElectricalValue(const QString& unit, double number)
{
    // The keys are in lower case with "u" for micro, as the lookup below prepares the unit. 100 nF
    // and 0.1 µF both come to about 1e-7, equal but for rounding.
    static const QHash<QString, double> factors{
        {u"kω"_s, 1e3},
        {u"kohm"_s, 1e3},
        {u"mω"_s, 1e6},
        {u"mohm"_s, 1e6},
        {u"pf"_s, 1e-12},
        {u"nf"_s, 1e-9},
        {u"uf"_s, 1e-6},
        {u"mf"_s, 1e-3},
        {u"uh"_s, 1e-6},
        {u"mh"_s, 1e-3},
    };
    return number * factors.value(trim(foldMicro(unit)).toLower(), 1);
}

std::optional<QString> inferInventoryCategory(const QString& text, const QString& unit)
{
    using Words = std::initializer_list<QStringView>;
    // A unit inside the text does not count by itself: "100nF" points to a capacitor only when
    // "nF" is also passed as the unit.
    const QString words = normalizeInventoryText(text);
    const QString foldedUnit = QString(unit).replace(microSign, u'u').toLower();
    const auto mentions = [&](Words any) {
        return std::ranges::any_of(any, [&](QStringView word) { return words.contains(word); });
    };
    const auto unitIs = [&](Words any) { return std::ranges::find(any, QStringView(foldedUnit)) != any.end(); };

    // The order decides when several rules hold: a text with both "led" and "diod" is an LED.
    // Words are found as parts of longer ones too, so "diod" also covers "diode".
    const std::pair<QStringView, bool> rules[] = {
        {u"Motstånd", mentions({u"resistor", u"motstånd"}) || foldedUnit.contains(u'ω') || foldedUnit.contains(u"ohm")},
        {u"Kondensator", mentions({u"capacitor", u"kondensator"}) || unitIs({u"pf", u"nf", u"uf", u"mf", u"f"})},
        {u"LED", mentions({u"led"})},
        {u"Diod", mentions({u"diod"})},
        {u"Transistor", mentions({u"mosfet", u"transistor", u"bjt"})},
        {u"Relä", mentions({u"relay", u"relä"})},
        {u"Spole", mentions({u"inductor", u"spole"}) || unitIs({u"uh", u"mh", u"h"})},
        {u"Kontakt", mentions({u"connector", u"kontakt", u"header"})},
        {u"Brytare", mentions({u"switch", u"brytare"})},
        {u"Säkring", mentions({u"fuse", u"säkring"})},
        {u"Sensor", mentions({u"sensor"})},
        {u"IC", words.startsWith(u"ic") || mentions({u"ic ", u"integrated circuit", u"op amp", u"op-amp"})},
    };
    for (const auto& [category, holds] : rules) {
        if (holds)
            return category.toString();
    }
    return std::nullopt;
}

CaselessPattern::CaselessPattern(QStringView source)
    : m_expression(pattern(source, QRegularExpression::CaseInsensitiveOption))
{
}

QRegularExpressionMatch CaselessPattern::match(QString text) const
{
    // Case-insensitive matching would equate these with Ω, K and S. Each is replaced by exactly
    // one character, so match positions still fit the caller's text.
    for (const QChar lookAlike : {u'\u2126', u'\u212A', u'\u017F'})
        text.replace(lookAlike, QChar::ReplacementCharacter);
    return m_expression.match(text);
}

} // namespace dizur
