#pragma once

#include "core/json.h"
#include "models/stock/electrical_value.h"

namespace dizur {

/// One line of a pasted component list, with every property that could be recognised.
struct BomRequirement {
    QString rawLine;
    /// The line without its leading quantity. Never empty.
    QString label;
    qint64 quantity = 1;
    std::optional<QString> category;
    std::optional<ParsedValue> value;
    std::optional<QString> package;
    std::optional<double> voltage;
    std::optional<double> power;
    std::optional<QString> partNumber;
    std::optional<double> tolerance;
    std::optional<QString> dielectric;
    /// "polarized" or "nonpolar".
    std::optional<QString> polarity;
};

/// Skips blank lines, comments and column headers.
QList<BomRequirement> parseBomText(const QString& text);

/// The key under which a saved BOM keeps a line's reservations and choices. It is computed again from the saved
/// text, so a change in how any line is read orphans stored data.
QString bomRequirementKey(const BomRequirement& requirement);

/// A pasted list as rows for the list intake, with the keys of a stock lot, `confidence` and `raw_text`.
JsonList parseSimpleInventoryText(const QString& text);

/// In watts; "1/4 W" is understood.
std::optional<double> detectPower(const QString& text);
std::optional<QString> detectPolarity(const QString& text);

} // namespace dizur
