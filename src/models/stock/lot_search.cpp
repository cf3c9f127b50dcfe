#include "models/stock/lot_search.h"

namespace dizur {

namespace {

/// Whether an unchanged lot would get the same search row from both.
bool haveSameSurroundings(const StockSources& left, const StockSources& right)
{
    return left.ownerId == right.ownerId && left.locations == right.locations && left.aiValues == right.aiValues
        && left.references == right.references;
}

} // namespace

LotSearch::LotSearch(std::shared_ptr<const StockCatalog> catalog, const LotSearch& previous)
    : m_catalog(std::move(catalog))
{
    const StockSources& sources = m_catalog->sources();
    const StockCatalog& before = *previous.m_catalog;
    const bool reusable = haveSameSurroundings(sources, before.sources());
    const LibrarySearch library(sources.references.value_or(QList<LibraryReference>()));

    m_rows.reserve(sources.lots.size());
    for (const LotKey key : m_catalog->keys()) {
        const StockLot& lot = sources.lots[m_rows.size()];
        if (const auto was = before.positionOf(key); reusable && was && before.sources().lots[*was] == lot) {
            m_rows.append(previous.m_rows[*was]);
            continue;
        }
        m_rows.append(std::make_shared<SearchRow>(lotSearchRow(lot, m_catalog->locations(), m_catalog->aiValue(key),
            library.technical(lot, StockSection::Components, sources.ownerId))));
    }
}

LotKeys LotSearch::find(const StockFilter& filter) const
{
    const StockQuery query(filter);
    LotKeys found;
    for (qsizetype position = 0; position < m_rows.size(); ++position) {
        if (query.matches(*m_rows[position]))
            found.append(m_catalog->keys()[position]);
    }
    return found;
}

} // namespace dizur
