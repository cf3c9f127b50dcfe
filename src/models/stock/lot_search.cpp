#include "models/stock/lot_search.h"

namespace dizur {

namespace {

/// Whether an unchanged lot would get the same search row from both.
bool haveSameSurroundings(const StockSources& left, const StockSources& right)
{
    return left.ownerId == right.ownerId && left.locations == right.locations && left.aiValues == right.aiValues
        && left.references == right.references;
}

constexpr char separator = '\0';

} // namespace

LotSearch::Texts::Texts(const QList<std::shared_ptr<const SearchRow>>& rows)
{
    size_t size = 0;
    for (const auto& row : rows)
        size += row->primary.folded.size() + row->technical.folded.size() + 2;
    bytes.reserve(size);
    ends.reserve(rows.size());
    for (const auto& row : rows) {
        ((bytes += row->primary.folded) += separator) += row->technical.folded;
        bytes += separator;
        ends.push_back(bytes.size());
    }
}

bool LotSearch::Texts::holds(qsizetype position, const SearchRow& row) const
{
    const size_t start = position == 0 ? 0 : ends[position - 1];
    const std::string_view texts = std::string_view(bytes).substr(start, ends[position] - start);
    return texts.size() == row.primary.folded.size() + row.technical.folded.size() + 2
        && texts.starts_with(row.primary.folded)
        && texts.substr(row.primary.folded.size() + 1).starts_with(row.technical.folded);
}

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
        m_rows.append(rowOf(*m_catalog, library, m_rows.size()));
    }
    m_texts = std::make_shared<Texts>(m_rows);
}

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
            patched->m_texts = std::make_shared<Texts>(patched->m_rows);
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
    if (const SearchValueMatcher* matcher = query.substringAlone();
        matcher && matcher->substring()->find(separator) == std::string_view::npos)
        return findSubstring(*matcher);
    LotKeys found;
    for (qsizetype position = 0; position < m_rows.size(); ++position) {
        if (query.matches(*m_rows[position]))
            found.append(m_catalog->keys()[position]);
    }
    return found;
}

LotKeys LotSearch::findSubstring(const SearchValueMatcher& matcher) const
{
    const std::string_view texts = m_texts->bytes;
    const std::vector<size_t>& ends = m_texts->ends;
    LotKeys found;
    for (auto row = ends.begin(); row != ends.end(); ++row) {
        const size_t from = row == ends.begin() ? 0 : *std::prev(row);
        const size_t at = matcher.findIn(texts.substr(from));
        if (at == std::string_view::npos)
            break;
        row = std::upper_bound(row, ends.end(), from + at);
        found.append(m_catalog->keys()[row - ends.begin()]);
    }
    return found;
}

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
