/*
 * Reads numbers from text and writes them as text. Reals are read through readNumber(), which
 * yields either a finite value or the reason for refusing, so checking a text and parsing it
 * cannot disagree. The decimal functions first turn commas into points. For writing, realText()
 * gives the shortest exact form, and numberText() and fixedText() lean on it.
 */
#include "core/numbers.h"

#include "core/error.h"
#include "core/text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <variant>

namespace dizur {

std::optional<qint64> parseInteger(QStringView text)
{
    static const auto shape = pattern(uR"(^[+-]?\d+$)");
    const QString digits = trim(text);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // The conversion refuses what overflows, such as 9223372036854775808, and the pattern holds
    // the spelling to a sign and digits.
    return ok && digits.contains(shape) ? std::optional(value) : std::nullopt;
}

namespace {

/// The number, or why there is none.
std::variant<double, NumberFault> readNumber(QStringView text)
{
    static const auto shape = pattern(uR"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    const QString digits = trim(text);
    if (digits.isEmpty())
        return NumberFault::Blank;
    if (!digits.contains(shape))
        return NumberFault::NotANumber;
    const double value = digits.toDouble();
    // 1e999 fits the pattern but converts to infinity.
    if (!std::isfinite(value))
        return NumberFault::OutOfRange;
    return value;
}

std::optional<double> numberOf(const std::variant<double, NumberFault>& read)
{
    return std::holds_alternative<double>(read) ? std::optional(std::get<double>(read)) : std::nullopt;
}

} // namespace

std::optional<double> parseNumber(QStringView text)
{
    return numberOf(readNumber(text));
}

std::optional<double> parseDecimal(QStringView text)
{
    // 1,5 reads as 1.5, while 1.234,5 becomes 1.234.5 and is refused.
    return parseNumber(text.toString().replace(u',', u'.'));
}

std::optional<NumberFault> decimalFault(QStringView text)
{
    const auto read = readNumber(text.toString().replace(u',', u'.'));
    return std::holds_alternative<NumberFault>(read) ? std::optional(std::get<NumberFault>(read)) : std::nullopt;
}

QString invalidNumberMessage(QStringView label)
{
    return u"Ogiltigt tal: "_s + label.toString() + u'.';
}

std::optional<double> optionalDecimal(QStringView text, QStringView label)
{
    const auto fault = decimalFault(text);
    if (fault == NumberFault::Blank)
        return std::nullopt;
    if (fault)
        throw Error::format(invalidNumberMessage(label));
    return parseDecimal(text);
}

bool isDecimalOrBlank(QStringView text)
{
    // No fault is mapped to Blank, so one comparison accepts both a readable number and an empty
    // field.
    return decimalFault(text).value_or(NumberFault::Blank) == NumberFault::Blank;
}

bool isAmountOrBlank(QStringView text)
{
    // Unreadable text becomes -1 and fails the same test as a negative amount.
    return isBlank(text) || parseDecimal(text).value_or(-1) >= 0;
}

qint64 truncateToInteger(double value)
{
    // No further than a real can count: that leaves room to add up absurd values from outside.
    constexpr double limit = 0x1p53;
    // NaN is sorted out first, since casting it to an integer is undefined. -2.7 gives -2, and
    // 1e300 gives 9007199254740992.
    return std::isnan(value) ? 0 : static_cast<qint64>(std::clamp(value, -limit, limit));
}

QString paddedText(qint64 value, int width)
{
    return intText(value).rightJustified(width, u'0');
}

QString realText(double value)
{
    if (std::isnan(value))
        return u"NaN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-Infinity"_s : u"Infinity"_s;
    // Zero must be handled before the size test, which would send it to the exponent form.
    if (value == 0)
        return std::signbit(value) ? u"-0.0"_s : u"0.0"_s;
    // Qt writes at least two exponent digits: 1e-07 is shortened to 1e-7, while 1e-10 stays as it
    // is.
    if (const double size = std::abs(value); size < 1e-6 || size >= 1e21)
        return QString::number(value, 'e', QLocale::FloatingPointShortest).replace(u"e-0"_s, u"e-"_s);
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    return text.contains(u'.') ? text : text + u".0"_s;
}

QString numberText(double value)
{
    // -0.0 equals 0, so it is swapped for plain zero and loses its sign.
    const QString text = realText(value == 0 ? 0 : value);
    return text.endsWith(u".0") ? text.chopped(2) : text;
}

QString fixedText(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : realText(value);
}

QString trimmedText(double value, int decimals)
{
    QString text = fixedText(value, decimals);
    // Zeros are cut only while there is a point: 3.00 shrinks to 3, but 100 stays whole.
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    // -0.001 at two decimals is -0.00, which the loop cuts to -0.
    return text == u"-0" ? u"0"_s : text;
}

QString withComma(QString numberText)
{
    return numberText.replace(u'.', u',');
}

} // namespace dizur
