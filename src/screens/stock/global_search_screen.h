#pragma once

#include "screens/stock/global_search_model.h"
#include "widgets/kit/page.h"

namespace dizur {

/// "Sök i hela Dizur": components, tools, consumables, materials and projects in one list. It turns into the offline
/// stock browser when the server does not answer.
class GlobalSearchScreen : public Page {
public:
    explicit GlobalSearchScreen(AppSettings settings, const QString& initialQuery = {});

protected:
    Task<> start() override { return m_model.load(); }

private:
    const QList<SearchEntry>& hits() const { return m_model.hits(m_filter, m_kind); }
    View results();
    View filterCard();
    View kindSelector();
    View resultCard(const SearchEntry& entry);

    GlobalSearchModel m_model;
    StockFilter m_filter;
    std::optional<SearchKind> m_kind;
};

/// The first few hits of the same search, under a field that belongs to another screen.
class InlineGlobalSearch : public Section {
public:
    InlineGlobalSearch(AppSettings settings, Text query, Action onShowAll);

protected:
    Task<> start() override { return m_model.load(); }

private:
    const QList<SearchEntry>& hits() const { return m_model.hits({.text = m_query()}); }
    View content();
    View results();
    View resultRow(const SearchEntry& entry);

    GlobalSearchModel m_model;
    Text m_query;
    Action m_onShowAll;
};

} // namespace dizur
