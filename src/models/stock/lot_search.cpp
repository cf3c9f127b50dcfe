/*
 * Keeps one search row per lot, at the lot's position in the catalog, plus a joined form of the
 * rows' texts, and answers filters with lot keys. The constructor takes over the rows of the
 * previous search that still hold and builds the rest, while withLotOf() copies the search and
 * renews a single row. find() covers the whole catalog; findAmong() and refind() test only the
 * keys they are given. Positions tie m_rows to the catalog's lots and keys, so the three must stay
 * parallel.
 */
#include "models/stock/lot_search.h"

#include "core/lists.h"

namespace dizur {

namespace {

/// Whether an unchanged lot would get the same search row from both.
bool haveSameSurroundings(const StockSources& left, const StockSources& right)
{
    return left.ownerId == right.ownerId && left.locations == right.locations && left.aiValues == right.aiValues
        && left.references == right.references;
}

std::shared_ptr<const JoinedSearchTexts> joinedTexts(const QList<std::shared_ptr<const SearchRow>>& rows)
{
    return std::make_shared<JoinedSearchTexts>(
        rows.size(), [&](qsizetype position) -> const SearchRow& { return *rows[position]; });
}

} // namespace

LotSearch::LotSearch(std::shared_ptr<const StockCatalog> catalog, const LotSearch& previous)
    : m_catalog(std::move(catalog))
{
    const StockSources& sources = m_catalog->sources();
    const StockCatalog& before = *previous.m_catalog;
    // A row also draws on locations, AI values and library references, so one change among those
    // rebuilds all rows.
    const bool reusable = haveSameSurroundings(sources, before.sources());
    const LibrarySearch library(sources.references.value_or(QList<LibraryReference>()));

    m_rows.reserve(sources.lots.size());
    for (const LotKey key : m_catalog->keys()) {
        const StockLot& lot = sources.lots[m_rows.size()];
        if (const auto was = before.positionOf(key); reusable && was && before.sources().lots[*was] == lot) {
            m_rows.append(previous.m_rows[*was]);
            continue;
        }
        m_rows.append(rowOf(*m_catalog, library, m_rows.size()));
    }
    m_texts = joinedTexts(m_rows);
}

// Expects a catalog that differs from this one in the lot of that key alone: the other rows are
// taken over by position, without a comparison. A new row replaces the old one in the copy, so
// this search stays as it was.
std::shared_ptr<const LotSearch> LotSearch::withLotOf(std::shared_ptr<const StockCatalog> catalog, LotKey key) const
{
    auto patched = std::make_shared<LotSearch>();
    patched->m_catalog = std::move(catalog);
    patched->m_rows = m_rows;
    patched->m_texts = m_texts;
    if (const auto position = patched->m_catalog->positionOf(key)) {
        const LibrarySearch library(patched->m_catalog->sources().references.value_or(QList<LibraryReference>()));
        patched->m_rows[*position] = rowOf(*patched->m_catalog, library, *position);
        // A new quantity leaves the texts as they were.
        if (!m_texts->holds(*position, *patched->m_rows[*position]))
            patched->m_texts = joinedTexts(patched->m_rows);
    }
    return patched;
}

std::shared_ptr<const SearchRow> LotSearch::rowOf(
    const StockCatalog& catalog, const LibrarySearch& library, qsizetype position)
{
    const StockSources& sources = catalog.sources();
    const StockLot& lot = sources.lots[position];
    return std::make_shared<SearchRow>(lotSearchRow(lot, catalog.locations(), catalog.aiValue(catalog.keys()[position]),
        library.technical(lot, StockSection::Components, sources.ownerId)));
}

LotKeys LotSearch::find(const StockFilter& filter) const
{
    const StockQuery query(filter);
    // No result here leads to testing the rows one by one; it does not mean that nothing matches.
    if (const auto positions = m_texts->find(query))
        return mapped(*positions, [this](qsizetype position) { return m_catalog->keys()[position]; });
    LotKeys found;
    for (qsizetype position = 0; position < m_rows.size(); ++position) {
        if (query.matches(*m_rows[position]))
            found.append(m_catalog->keys()[position]);
    }
    return found;
}

// Keeps the order of `wider` and drops keys that have left the catalog. A lot absent from `wider`
// is never found, so it must hold all that the filter could match.
LotKeys LotSearch::findAmong(const StockFilter& filter, const LotKeys& wider) const
{
    const StockQuery query(filter);
    LotKeys found;
    for (const LotKey key : wider) {
        if (const auto position = m_catalog->positionOf(key); position && query.matches(*m_rows[*position]))
            found.append(key);
    }
    return found;
}

LotKeys LotSearch::refind(LotKeys hits, const StockFilter& filter, const LotKeys& changed) const
{
    const StockQuery query(filter);
    const auto positionOf = [this](LotKey key) { return m_catalog->positionOf(key).value_or(-1); };
    // Needs the hits in catalog order, because each changed lot is looked up by binary search on
    // its position. With hits at 2, 5 and 9, a changed lot at 7 that now matches goes in before 9,
    // which keeps the order for the next lookup.
    for (const LotKey key : changed) {
        const auto position = m_catalog->positionOf(key);
        if (!position)
            continue;
        const auto at = std::ranges::lower_bound(hits, *position, {}, positionOf);
        const bool found = at != hits.end() && *at == key;
        if (const bool matches = query.matches(*m_rows[*position]); found && !matches)
            hits.erase(at);
        else if (!found && matches)
            hits.insert(at, key);
    }
    return hits;
}

} // namespace dizur
