#pragma once

#include "models/stock/search_text.h"

#include <array>
#include <cstdint>

namespace dizur {

/// A search text, compiled once. "4,7 kΩ" finds 4700 Ω, "4.7" finds 4,70, "4," finds any number that begins so,
/// and anything else is a substring in which case and the decimal mark play no part. A blank query finds everything.
class SearchValueMatcher {
public:
    explicit SearchValueMatcher(const QString& query);

    bool matches(const SearchText& text) const;
    /// True only for a query that is a value with a unit, and equal to this one.
    bool matches(const SiValue& value) const;
    bool matchesEverything() const { return m_mode == Mode::Everything; }
    /// Whether any text that this finds is found by `wider` too. False where that cannot be told from the queries.
    bool findsOnlyWhat(const SearchValueMatcher& wider) const;
    /// For a query that is found as a substring of SearchText::folded: that substring.
    std::optional<std::string_view> substring() const;
    /// Where the substring first occurs in `text`, or npos.
    size_t findIn(std::string_view text) const;

    /// For a single test. Over many rows, keep the matcher and their SearchTexts.
    static bool matches(const QString& query, const QString& text);

private:
    enum class Mode { Everything, Value, Prefix, Decimal, Substring };

    bool hasNumberWithPrefix(std::string_view text) const;

    Mode m_mode = Mode::Substring;
    std::string m_folded;
    /// How far a scan for m_folded may move on past each byte (Horspool's table).
    std::array<std::uint32_t, 256> m_skips{};
    std::optional<SiValue> m_value;
    double m_decimal = 0;
};

} // namespace dizur
