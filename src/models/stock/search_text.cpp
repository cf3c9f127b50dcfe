/*
 * Scans free text for numbers and the units after them, and reduces a row to a form that queries
 * can compare quickly. The SearchText constructor drives it: it folds the text, then calls
 * NumberInText::find() again and again, each time from the end of the previous number, and
 * collects values and ratings. A NumberInText holds views into the scanned text, so that text must
 * outlive it.
 */
#include "models/stock/search_text.h"

#include "core/text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace dizur {

namespace {

struct ElectricUnit {
    QStringView name;
    SiValue one;
};

// Both code points for micro are listed, since units are compared character by character without
// normalising.
constexpr ElectricUnit electricUnits[] = {
    {u"Ω", {SiValue::Kind::Resistance, 1}},
    {u"kΩ", {SiValue::Kind::Resistance, 1e3}},
    {u"MΩ", {SiValue::Kind::Resistance, 1e6}},
    {u"pF", {SiValue::Kind::Capacitance, 1e-12}},
    {u"nF", {SiValue::Kind::Capacitance, 1e-9}},
    {u"\u00B5F", {SiValue::Kind::Capacitance, 1e-6}},
    {u"\u03BCF", {SiValue::Kind::Capacitance, 1e-6}},
    // A pasted list is stored with "u" for micro, as plain keyboards write it.
    {u"uF", {SiValue::Kind::Capacitance, 1e-6}},
};

constexpr QStringView ratingUnits[] = {u"mA", u"A", u"mV", u"V", u"mW", u"W", u"mm", u"%", u"ben"};

bool isDigit(QChar c)
{
    // ASCII digits only: withPoint() turns each one into a single Latin-1 byte.
    return c >= u'0' && c <= u'9';
}

bool isSeparator(QChar c)
{
    return c == u'.' || c == u',';
}

bool isNumeric(QChar c)
{
    return isDigit(c) || isSeparator(c);
}

bool startsWithUnit(QStringView text, QStringView unit)
{
    if (text.isEmpty() || text.front() != unit.front() || !text.startsWith(unit))
        return false;
    const QChar next = text.size() > unit.size() ? text[unit.size()] : QChar();
    // Only an ASCII letter or digit continues a unit, so "5 Volt" has no V. At the end of the text
    // `next` is the null character, which ends the unit too.
    return next.unicode() >= 0x80 || !next.isLetterOrNumber();
}

const ElectricUnit* electricUnitOf(QStringView text)
{
    const auto* unit = std::ranges::find_if(electricUnits, [&](const auto& u) { return startsWithUnit(text, u.name); });
    return unit == std::end(electricUnits) ? nullptr : unit;
}

std::string withPoint(QStringView digits)
{
    std::string text;
    for (const QChar c : digits)
        text += isSeparator(c) ? '.' : c.toLatin1();
    return text;
}

} // namespace

// Scanned by hand: regular expressions would take most of the time that a large stock needs to open.
std::optional<NumberInText> NumberInText::find(QStringView text, qsizetype from)
{
    auto first = text.begin() + from;
    while ((first = std::find_if(first, text.end(), isNumeric)) != text.end()) {
        const auto last = std::find_if_not(first, text.end(), isNumeric);
        const QStringView run(first, last);
        // A run is taken or refused whole: "4,7" passes, while "5." and "1.2.3" are skipped
        // without trying their parts.
        if (isDigit(run.front()) && isDigit(run.back()) && std::ranges::count_if(run, isSeparator) <= 1) {
            const auto rest = std::find_if_not(last, text.end(), [](QChar c) { return isBlank(c); });
            return NumberInText{first - text.begin(), run, QStringView(rest, text.end())};
        }
        first = last;
    }
    return std::nullopt;
}

double NumberInText::value() const
{
    return QByteArrayView(withPoint(digits)).toDouble();
}

QStringView NumberInText::electricUnit() const
{
    const ElectricUnit* unit = electricUnitOf(rest);
    return unit ? unit->name : QStringView();
}

std::optional<SiValue> NumberInText::siValue() const
{
    const ElectricUnit* unit = electricUnitOf(rest);
    const double number = unit ? value() : 0;
    // Without a unit `number` is 0, so this one test covers a missing unit, a zero and a run of
    // digits too long for a double.
    if (number <= 0 || !std::isfinite(number))
        return std::nullopt;
    return SiValue{unit->one.kind, number * unit->one.value};
}

QStringView NumberInText::ratingUnit(QStringView text) const
{
    // `text` must be the one that was given to find(), since `start` counts from its beginning. In
    // "10-50 V" the hyphen counts as a sign, and 50 gets no rating.
    if (start > 0 && QStringView(u"+-\u2212").contains(text[start - 1]))
        return {};
    const auto* unit = std::ranges::find_if(ratingUnits, [&](QStringView name) { return startsWithUnit(rest, name); });
    return unit == std::end(ratingUnits) ? QStringView() : *unit;
}

std::string NumberInText::rating(QStringView unit) const
{
    // "4,7 V" becomes "<4.7V>". The brackets mark both ends, so that "<5V>" does not occur within
    // "<25V>".
    return '<' + withPoint(digits) + withPoint(unit) + '>';
}

SearchText::SearchText(const QString& text) : folded(fold(text))
{
    QVarLengthArray<double, 32> found;
    for (auto number = NumberInText::find(text); number; number = NumberInText::find(text, number->end())) {
        found.append(number->value());
        if (const auto value = number->siValue())
            values.push_back(*value);
        const QStringView unit = number->ratingUnit(text);
        // The size is tested first, since a unit at the very end has no character after it. In "50
        // V, 1 A" the comma leaves out the first rating, and only "<1A>" is kept.
        if (!unit.isEmpty() && (number->rest.size() == unit.size() || !isSeparator(number->rest[unit.size()])))
            ratings += number->rating(unit);
    }
    numbers.assign(found.begin(), found.end());
}

std::string SearchText::fold(const QString& text)
{
    std::string bytes = text.toLower().toStdString();
    const auto digitAt = [&](size_t index) { return isDigit(QLatin1Char(bytes[index])); };
    // Works byte by byte, because no byte of a longer UTF-8 character equals a comma or a digit.
    // Adding to `index` rather than subtracting from size() keeps an empty text from wrapping
    // round.
    for (size_t index = 1; index + 1 < bytes.size(); ++index) {
        if (bytes[index] == ',' && digitAt(index - 1) && digitAt(index + 1)) {
            bytes[index] = '.';
            index += 2; // that digit is used up: "1,2,3" is a list, and becomes "1.2,3"
        }
    }
    return bytes;
}

} // namespace dizur
