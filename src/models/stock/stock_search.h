#pragma once

#include "models/stock/ai_value.h"
#include "models/stock/library_search.h"
#include "models/stock/location_tree.h"
#include "models/stock/stock_lot.h"

#include <functional>

// What the stock search, the global search and the offline browser share. Each turns its items into SearchRows once
// per load (which is safe on a worker thread), and calls findHits() for every change of the filter.
namespace dizur {

enum class ImageFilter { All, With, Without };
enum class LevelFilter { All, In, Low, Out };
enum class ValueOrigin { All, Registered, Ai, Missing };

/// What the user has asked for. An empty text lets every row through.
struct StockFilter {
    QString text = {};
    QString electricValue = {};
    QString category = {};
    QString location = {};
    QString type = {};
    QString package = {};
    QString mount = {};
    ImageFilter image = ImageFilter::All;
    LevelFilter stock = LevelFilter::All;
    ValueOrigin valueOrigin = ValueOrigin::All;

    bool operator==(const StockFilter&) const = default;
};

/// The level filters that a row passes. By default all of them, as for a project, which has no quantity.
struct StockLevel {
    bool in = true;
    bool low = true;
    bool out = true;

    /// Components and tools: low at 1 or 2.
    static StockLevel counted(double quantity);
    /// Consumables and materials: low at or below the reorder level, while the alert is on.
    static StockLevel measured(double quantity, bool alertEnabled, double reorderLevel);
};

/// A lot's own and its AI-interpreted value, as the search sees them.
struct SearchValues {
    SearchText registered;
    SearchText interpreted;
    bool hasAiValue = false;
    std::optional<SiValue> aiValueSi = {};
};

/// One item, prepared for searching.
struct SearchRow {
    SearchText primary = {};
    /// From LibrarySearch::technical().
    SearchText technical = {};
    QString category = {};
    QString location = {};
    QString type = {};
    QString package = {};
    QString mount = {};
    bool hasImage = false;
    StockLevel level = {};
    /// Components only. Other rows drop out as soon as a value or its origin is asked for.
    std::optional<SearchValues> values = {};
};

/// A filter, compiled once for any number of rows.
class StockQuery {
public:
    explicit StockQuery(const StockFilter& filter);

    bool matches(const SearchRow& row) const;
    /// Whether every row that this finds is found by `wider` too, as when a letter is added to the text. False where
    /// that cannot be told from the filters.
    bool findsOnlyWhat(const StockQuery& wider) const;
    /// For a filter that asks for nothing but a substring of SearchRow::primary or ::technical: its matcher.
    const SearchValueMatcher* substringAlone() const;

private:
    StockFilter m_filter;
    LibraryQuery m_text;
    SearchValueMatcher m_value;
};

/// The texts of many rows end to end, joined once per load. A filter that asks for a text alone then reads them in one
/// pass, where a look at each row in turn would spend most of its time waiting for memory.
class JoinedSearchTexts {
public:
    JoinedSearchTexts() = default;
    /// `rowAt` gives the row at each position.
    JoinedSearchTexts(qsizetype count, const std::function<const SearchRow&(qsizetype)>& rowAt);

    /// Whether the row at `position` has the texts that were joined for it.
    bool holds(qsizetype position, const SearchRow& row) const;
    /// The positions of the rows that pass, ascending; nothing for a query that asks for more than a text.
    std::optional<QList<qsizetype>> find(const StockQuery& query) const;

private:
    /// Of the rows from `first` to before `last`.
    QList<qsizetype> findAmong(const SearchValueMatcher& matcher, qsizetype first, qsizetype last) const;

    std::string m_bytes;
    /// Where each row's texts end. Each text ends in a separator, which no query that is looked for here holds.
    std::vector<size_t> m_ends;
};

/// The positions of the rows that pass, ascending.
QList<qsizetype> findHits(const QList<SearchRow>& rows, const StockFilter& filter);
/// The same, read from `joined` where it can be. `joined` is of `rows`.
QList<qsizetype> findHits(const QList<SearchRow>& rows, const JoinedSearchTexts& joined, const StockFilter& filter);
/// The texts of `rows` joined.
JoinedSearchTexts joinedTexts(const QList<SearchRow>& rows);

/// The choices of the filter panel's open selectors.
struct FilterOptions {
    QStringList categories;
    QStringList locations;
    QStringList types;
    QStringList packages;
    QStringList mounts;

    /// The distinct non-empty texts of the rows, in code-unit order.
    static FilterOptions of(const QList<SearchRow>& rows);
    /// The same of the lots, with every location whether or not it holds any.
    static FilterOptions of(const QList<StockLot>& lots, const QList<Location>& locations);

    bool operator==(const FilterOptions&) const = default;
};

/// A lot's row in the stock search. `technical` is from LibrarySearch::technical().
SearchRow lotSearchRow(const StockLot& lot, const LocationTree& locations, const std::optional<AiValue>& aiValue,
    const QString& technical);

} // namespace dizur
