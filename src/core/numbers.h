#pragma once

#include <QString>

#include <optional>

namespace dizur {

/// A record's number, as the server and the local database give it.
using Id = qint64;

/// Decimal digits with an optional sign; blanks around them are ignored.
std::optional<qint64> parseInteger(QStringView text);

/// A finite number with a decimal point and an optional exponent.
std::optional<double> parseNumber(QStringView text);

/// As parseNumber(), for what a user types: a comma counts as the point.
std::optional<double> parseDecimal(QStringView text);

/// Why parseDecimal() refuses a text.
enum class NumberFault { Blank, NotANumber, OutOfRange };
/// Nothing when parseDecimal() reads the text.
std::optional<NumberFault> decimalFault(QStringView text);

/// What a form says about a field whose text is no number: "Ogiltigt tal: <label>.".
QString invalidNumberMessage(QStringView label);

/// What was typed into a number field that may be left blank: nothing when it is blank. A text that parseDecimal()
/// does not read is refused with invalidNumberMessage(), so that it is not stored as nothing.
std::optional<double> optionalDecimal(QStringView text, QStringView label);

/// Whether optionalDecimal() accepts the text.
bool isDecimalOrBlank(QStringView text);

/// As isDecimalOrBlank(), for a size, a weight, a time or a sum of money, which is never below zero.
bool isAmountOrBlank(QStringView text);

/// The number rounded towards zero, held within the range of the type.
qint64 truncateToInteger(double value);

inline QString intText(qint64 value)
{
    return QString::number(value);
}

/// Zero-padded to `width` digits.
QString paddedText(qint64 value, int width = 2);

/// The shortest text that reads back as the same real: "5.0", "100000.0", "0.000001", "1e-7", "1e+21".
QString realText(double value);

/// As realText(), without ".0" on a whole number.
QString numberText(double value);

/// Exactly `decimals` decimals.
QString fixedText(double value, int decimals);

/// At most `decimals` decimals, with no trailing zeros.
QString trimmedText(double value, int decimals);

/// The number text with a decimal comma.
QString withComma(QString numberText);

} // namespace dizur
