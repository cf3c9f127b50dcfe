#pragma once

#include "core/text.h"

namespace dizur {

/// Items with the lower-cased text that a filter looks in, which is made once for each.
template <class T>
class SearchableList {
public:
    const QList<T>& items() const { return m_items; }

    void reserve(qsizetype count)
    {
        m_items.reserve(count);
        m_texts.reserve(count);
    }

    void append(T item, QString searchText)
    {
        m_items.append(std::move(item));
        m_texts.append(std::move(searchText));
    }

    /// The places of the items whose text contains the query, trimmed and whatever its case, in order.
    QList<qsizetype> indexesMatching(const QString& query) const
    {
        return indexesContaining(m_texts, trim(query).toLower());
    }

    /// Those that pass the test and contain the query.
    template <class Test>
    QList<T> matching(const QString& query, Test passes) const
    {
        const QList<qsizetype> indexes = indexesMatching(query);
        QList<T> found;
        found.reserve(indexes.size());
        for (const qsizetype i : indexes) {
            if (passes(m_items[i]))
                found.append(m_items[i]);
        }
        return found;
    }

private:
    QList<T> m_items;
    QStringList m_texts;
};

} // namespace dizur
