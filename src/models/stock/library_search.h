#pragma once

#include "models/stock/library_reference.h"
#include "models/stock/search_value_matcher.h"
#include "models/stock/stock_section.h"

#include <QHash>

namespace dizur {

/// The technical reference library, indexed by stock item. An empty one stands in when the library is unavailable.
class LibrarySearch {
public:
    explicit LibrarySearch(const QList<LibraryReference>& references = {});

    /// The owner's references of the row, each marked with whether the row's identity has changed since.
    QList<LibraryReference> entries(const Json& row, StockSection section, std::optional<Id> ownerId) const;

    /// Whether the reference still describes the row.
    static bool current(
        const LibraryReference& reference, const Json& row, StockSection section, std::optional<Id> ownerId);

    /// A lot's own ratings, and the exact specifications that are current: "50 V | 0805 | Effekt 0.25 W".
    QString technical(const Json& row, StockSection section, std::optional<Id> ownerId) const;

    /// For a single test. Over many rows, keep a LibraryQuery and their SearchTexts.
    static bool matches(const QString& query, const QString& primaryText, const QString& technicalText);

private:
    QList<LibraryReference> attachedTo(const Json& row, StockSection section) const;

    QHash<QString, QList<LibraryReference>> m_byItem;
};

/// A free-text query, compiled once. For an item with a technical text, each rating in it ("50 V", "8 ben") must
/// occur exactly and the other words may stand anywhere; a query without ratings is matched as a whole.
class LibraryQuery {
public:
    explicit LibraryQuery(const QString& query);

    bool matches(const SearchText& primary, const SearchText& technical) const;
    /// Whether any item that this finds is found by `wider` too. False where that cannot be told from the queries.
    bool findsOnlyWhat(const LibraryQuery& wider) const;
    /// For a query without ratings, which is matched as a whole against either text.
    const SearchValueMatcher* whole() const { return m_ratings.empty() ? &m_whole : nullptr; }

private:
    void addWords(QStringView text);

    SearchValueMatcher m_whole;
    std::vector<std::string> m_ratings;
    std::vector<SearchValueMatcher> m_words;
};

} // namespace dizur
