#include "models/stock/search_value_matcher.h"

#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dizur {

namespace {

/// Below this, std::string::find, which looks for the first byte with memchr, is as quick.
constexpr size_t skippingFrom = 4;

} // namespace

SearchValueMatcher::SearchValueMatcher(const QString& query)
{
    static const QRegularExpression prefix = pattern(uR"(^\d+[.,]$)");
    const QString text = trim(query);
    m_folded = SearchText::fold(text);
    const auto number = NumberInText::find(text);
    const bool startsWithNumber = number && number->start == 0;

    if (text.isEmpty()) {
        m_mode = Mode::Everything;
    } else if (text.contains(prefix)) {
        m_mode = Mode::Prefix;
        m_folded.back() = '.';
    } else if (startsWithNumber && !number->rest.isEmpty() && number->rest == number->electricUnit()) {
        m_mode = Mode::Value;
        m_value = number->siValue();
    } else if (startsWithNumber && number->rest.isEmpty() && m_folded.find('.') != std::string::npos) {
        m_mode = Mode::Decimal;
        m_decimal = number->value();
    }
    m_skips.fill(std::uint32_t(m_folded.size()));
    for (size_t at = 0; at + 1 < m_folded.size(); ++at)
        m_skips[std::uint8_t(m_folded[at])] = std::uint32_t(m_folded.size() - 1 - at);
}

bool SearchValueMatcher::matches(const SearchText& text) const
{
    switch (m_mode) {
    case Mode::Everything: return true;
    case Mode::Value: return std::ranges::any_of(text.values, [this](const SiValue& value) { return matches(value); });
    case Mode::Prefix: return hasNumberWithPrefix(text.folded);
    case Mode::Decimal: return std::ranges::find(text.numbers, m_decimal) != text.numbers.end();
    case Mode::Substring: break;
    }
    // One row's text is short: the library's search, which looks for the first byte with memchr, is quicker there.
    return text.folded.find(m_folded) != std::string::npos;
}

/// A query is scanned for in every row at each key press, so a longer one skips ahead by its last byte: in the rows of
/// a large stock its first letter is found at nearly every word.
size_t SearchValueMatcher::findIn(std::string_view text) const
{
    const size_t length = m_folded.size();
    if (length < skippingFrom)
        return text.find(m_folded);
    const char last = m_folded.back();
    for (size_t end = length - 1; end < text.size(); end += m_skips[std::uint8_t(text[end])]) {
        if (text[end] == last && std::memcmp(text.data() + end + 1 - length, m_folded.data(), length - 1) == 0)
            return end + 1 - length;
    }
    return std::string_view::npos;
}

std::optional<std::string_view> SearchValueMatcher::substring() const
{
    return m_mode == Mode::Substring ? std::optional<std::string_view>(m_folded) : std::nullopt;
}

bool SearchValueMatcher::findsOnlyWhat(const SearchValueMatcher& wider) const
{
    return wider.m_mode == Mode::Everything
        || (m_mode == Mode::Substring && wider.m_mode == Mode::Substring
            && m_folded.find(wider.m_folded) != std::string::npos);
}

bool SearchValueMatcher::matches(const SiValue& value) const
{
    return m_value && value.kind == m_value->kind && std::abs(value.value - m_value->value) < 1e-8 * m_value->value;
}

bool SearchValueMatcher::matches(const QString& query, const QString& text)
{
    return SearchValueMatcher(query).matches(SearchText(text));
}

bool SearchValueMatcher::hasNumberWithPrefix(std::string_view text) const
{
    constexpr std::string_view numeric = "0123456789.,";
    const auto isNumericAt = [&](size_t at) { return at < text.size() && numeric.find(text[at]) != numeric.npos; };
    for (size_t start = text.find(m_folded); start != text.npos; start = text.find(m_folded, start + 1)) {
        const size_t decimals = start + m_folded.size();
        const size_t end = std::min(text.find_first_not_of("0123456789", decimals), text.size());
        if (end > decimals && !isNumericAt(end) && (start == 0 || !isNumericAt(start - 1)))
            return true;
    }
    return false;
}

} // namespace dizur
