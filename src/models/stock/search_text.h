#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace dizur {

/// A resistance in ohm or a capacitance in farad.
struct SiValue {
    enum class Kind { Resistance, Capacitance };

    Kind kind = Kind::Resistance;
    double value = 0;
};

/// A number that stands alone in a text: digits with at most one decimal point or comma, and no more of either
/// around them.
struct NumberInText {
    qsizetype start = 0;
    QStringView digits;
    /// The rest of the text, after any blanks.
    QStringView rest;

    /// The first one at or after `from`.
    static std::optional<NumberInText> find(QStringView text, qsizetype from = 0);

    qsizetype end() const { return start + digits.size(); }
    double value() const;

    /// The Ω, kΩ, MΩ, pF, nF or µF (also written μF or uF) that follows, unless a letter or digit continues it.
    QStringView electricUnit() const;
    /// Nothing without such a unit, and for zero.
    std::optional<SiValue> siValue() const;

    /// The V, A, W, mm, %, ben or the like that follows, unless a letter or digit continues it or a sign precedes
    /// the number in `text`.
    QStringView ratingUnit(QStringView text) const;
    /// The number and its rating unit in the form in which SearchText keeps them.
    std::string rating(QStringView unit) const;
};

/// A row's text, prepared once so that any number of queries can scan it quickly.
struct SearchText {
    SearchText() = default;
    explicit SearchText(const QString& text);

    /// Lower case, with a point for each decimal comma, as UTF-8.
    static std::string fold(const QString& text);

    std::string folded;
    std::vector<double> numbers;
    std::vector<SiValue> values;
    /// Each rating such as "50 V", as NumberInText::rating() writes it.
    std::string ratings;
};

} // namespace dizur
