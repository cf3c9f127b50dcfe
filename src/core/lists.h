#pragma once

#include <QList>

#include <algorithm>
#include <functional>
#include <optional>
#include <ranges>

namespace dizur {

template <class Range, class Function>
auto mapped(const Range& range, Function function)
{
    QList<std::decay_t<std::invoke_result_t<Function, std::ranges::range_reference_t<const Range>>>> result;
    for (const auto& item : range)
        result.append(std::invoke(function, item));
    return result;
}

template <class Range, class Test>
auto filtered(const Range& range, Test test)
{
    QList<std::ranges::range_value_t<Range>> result;
    for (const auto& item : range) {
        if (std::invoke(test, item))
            result.append(item);
    }
    return result;
}

/// A copy of the first item that passes, safe to keep across `co_await`.
template <class Range, class Test>
std::optional<std::ranges::range_value_t<Range>> firstWhere(const Range& range, Test test)
{
    for (const auto& item : range) {
        if (std::invoke(test, item))
            return item;
    }
    return std::nullopt;
}

/// A stable merge sort that stays within bounds even when `less` is no strict order.
template <class T, class Less>
void sortStably(QList<T>& items, Less less)
{
    if (items.size() < 2)
        return;
    QList<T> left = items.first(items.size() / 2);
    QList<T> right = items.sliced(items.size() / 2);
    sortStably(left, less);
    sortStably(right, less);
    qsizetype l = 0;
    qsizetype r = 0;
    for (T& slot : items) {
        const bool fromRight = l == left.size() || (r < right.size() && less(right.at(r), left.at(l)));
        slot = std::move(fromRight ? right[r++] : left[l++]);
    }
}

/// Sorts stably by a key that is computed once for each item. A tuple orders by several.
template <class T, class KeyOf>
void sortBy(QList<T>& items, KeyOf keyOf)
{
    auto keyed = mapped(items, [&](const T& item) { return std::pair(std::invoke(keyOf, item), item); });
    sortStably(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    items = mapped(keyed, [](const auto& entry) { return entry.second; });
}

} // namespace dizur
