#pragma once

#include "core/text.h"

namespace dizur {

/// Items with the lower-cased text that a filter looks in, which is made once for each.
template <class T>
class SearchableList {
public:
    const QList<T>& items() const { return m_items; }

    void append(T item, QString searchText)
    {
        m_items.append(std::move(item));
        m_texts.append(std::move(searchText));
    }

    /// Those that pass the test and contain the query, trimmed and whatever its case.
    template <class Test>
    QList<T> matching(const QString& query, Test passes) const
    {
        const QString wanted = trim(query).toLower();
        QList<T> found;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_texts[i].contains(wanted) && passes(m_items[i]))
                found.append(m_items[i]);
        }
        return found;
    }

    QList<T> matching(const QString& query) const
    {
        return matching(query, [](const T&) { return true; });
    }

private:
    QList<T> m_items;
    QStringList m_texts;
};

} // namespace dizur
