#pragma once

#include <QRegularExpression>

#include <optional>

// Saved BOMs store keys that are computed again from their text with these functions, so every reading is fixed,
// the odd ones too ("4.7kΩ" reads as 7 kΩ). The searches have a stricter reader of their own in search_value_matcher.h.
namespace dizur {

/// A value as it was written, not scaled.
struct ParsedValue {
    double number = 0;
    QString unit;

    bool operator==(const ParsedValue&) const = default;
};

/// Lower case, with "u" for micro and one blank for each run of anything but a–z, 0–9, "åäöω" and ".+/-".
QString normalizeInventoryText(const QString& text);

/// The first value with a unit, or else the first resistor code such as "4K7".
std::optional<ParsedValue> parseElectricalValue(const QString& text);

/// In ohm, farad or henry. "mΩ" is mega-ohm; an unknown unit leaves the number as it is.
double canonicalElectricalValue(const QString& unit, double number);

/// The Swedish category that keywords or the unit point to.
std::optional<QString> inferInventoryCategory(const QString& text, const QString& unit = {});

/// A pattern that ignores case, but does not take the ohm sign, the kelvin sign or the long s for letters.
class CaselessPattern {
public:
    explicit CaselessPattern(QStringView source);
    QRegularExpressionMatch match(QString text) const;

private:
    QRegularExpression m_expression;
};

} // namespace dizur
