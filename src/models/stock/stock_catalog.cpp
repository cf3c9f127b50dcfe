#include "models/stock/stock_catalog.h"

#include "core/lists.h"
#include "models/stock/lot_choices.h"

#include <future>

namespace dizur {

namespace {

constexpr qsizetype recentCount = 10;
constexpr qsizetype mostThreads = 4;
constexpr qsizetype leastLotsPerThread = 2000;

/// Whether an unchanged lot would get the same search row from both.
bool haveSameSurroundings(const StockSources& left, const StockSources& right)
{
    return left.ownerId == right.ownerId && left.locations == right.locations && left.aiValues == right.aiValues
        && left.references == right.references;
}

} // namespace

StockCatalog::StockCatalog(StockSources sources, const StockCatalog& previous)
    : m_sources(std::move(sources)),
      m_locations(m_sources.locations),
      m_aiValues(m_sources.aiValues.value_or(QList<AiValue>()))
{
    indexLots();
    groupComponents();
    prepareSearch(previous);
    collectFilterOptions();
}

LotKeys StockCatalog::search(const StockFilter& filter) const
{
    return mapped(findHits(m_rows, filter), [this](qsizetype position) { return m_keys[position]; });
}

LotKeys StockCatalog::lotsUnder(Id location) const
{
    const QSet<Id> within = m_locations.descendantIds(location);
    LotKeys found;
    for (qsizetype position = 0; position < m_places.size(); ++position) {
        if (m_places[position] && within.contains(*m_places[position]))
            found.append(m_keys[position]);
    }
    return found;
}

void StockCatalog::indexLots()
{
    m_positions.reserve(m_sources.lots.size());
    for (const StockLot& each : std::as_const(m_sources.lots)) {
        const qsizetype position = m_keys.size();
        const Id id = each.id();
        const LotKey key = id > 0 && !m_positions.contains(id) ? id : -1 - position;
        const std::optional<Id> place = each.locationId();
        m_keys.append(key);
        m_places.append(place);
        m_positions.insert(key, position);
        m_totalPieces += each.quantity();
        if (place)
            ++m_directCounts[*place];
        else
            m_unplaced.append(key);
    }
}

LotKeys StockCatalog::firstOfEachComponent(const LotKeys& keys) const
{
    QSet<Id> seen;
    LotKeys first;
    for (const LotKey key : keys) {
        const std::optional<Id> component = lot(key).componentId();
        if (component && seen.contains(*component))
            continue;
        if (component)
            seen.insert(*component);
        first.append(key);
    }
    return first;
}

void StockCatalog::groupComponents()
{
    LotKeys newestFirst = m_keys;
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater());
    const LotKeys components = firstOfEachComponent(newestFirst);
    m_componentCount = components.size();
    m_recent = components.mid(0, recentCount);
    m_outOfStock = firstOfEachComponent(filtered(m_keys, [this](LotKey key) { return lot(key).isOutOfStock(); }));
}

void StockCatalog::prepareSearch(const StockCatalog& previous)
{
    const StockCatalog* reusable = haveSameSurroundings(m_sources, previous.m_sources) ? &previous : nullptr;
    const LibrarySearch library(m_sources.references.value_or(QList<LibraryReference>()));

    // The rows are most of the time that a large stock takes to open, so several threads share them.
    const qsizetype count = m_keys.size();
    const qsizetype share = std::max(leastLotsPerThread, count / mostThreads + 1);
    std::vector<std::future<QList<SearchRow>>> parts;
    for (qsizetype from = 0; from < count; from += share) {
        parts.push_back(std::async(from == 0 ? std::launch::deferred : std::launch::async,
            [=, this, &library] { return searchRows(from, std::min(count, from + share), library, reusable); }));
    }
    m_rows.reserve(count);
    for (auto& part : parts)
        m_rows.append(part.get());
}

QList<SearchRow> StockCatalog::searchRows(
    qsizetype from, qsizetype to, const LibrarySearch& library, const StockCatalog* reusable) const
{
    const QList<StockLot>& lots = m_sources.lots;
    QList<SearchRow> rows(to - from);
    QList<qsizetype> changed;
    for (qsizetype position = from; position < to; ++position) {
        const qsizetype before = reusable ? reusable->m_positions.value(m_keys[position], -1) : -1;
        if (before >= 0 && reusable->m_sources.lots[before] == lots[position])
            rows[position - from] = reusable->m_rows[before];
        else
            changed.append(position);
    }

    QList<SearchRow> fresh = lotSearchRows(mapped(changed, [&](qsizetype position) { return lots[position]; }),
        m_sources.locations, m_aiValues, library, m_sources.ownerId);
    for (qsizetype index = 0; index < fresh.size(); ++index)
        rows[changed.at(index) - from] = std::move(fresh[index]);
    return rows;
}

void StockCatalog::collectFilterOptions()
{
    const FilterOptions used = FilterOptions::of(m_rows);
    QStringList places = mapped(m_sources.locations, &Location::label);
    places.removeAll(QString());
    m_filterOptions = {distinctTexts(used.categories), places, distinctTexts(used.types), distinctTexts(used.packages),
        distinctTexts(used.mounts)};
}

} // namespace dizur
