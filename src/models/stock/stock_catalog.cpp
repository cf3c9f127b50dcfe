/*
 * Derives the keys, totals and component lists of a loaded stock once, so that views can read them
 * without searching. A lot's position in the sources ties everything together: m_keys and m_places
 * share it, and m_positions leads back to it from a key. The constructor must index the lots
 * before it groups them, because grouping looks lots up by key. withQuantityOf() patches a copy
 * instead of building all this again.
 */
#include "models/stock/stock_catalog.h"

#include "core/lists.h"

namespace dizur {

namespace {

constexpr qsizetype recentCount = 10;

} // namespace

// m_sources is declared first and so is initialised first; the other members read from it, not
// from the moved parameter.
StockCatalog::StockCatalog(StockSources sources)
    : m_sources(std::move(sources)),
      m_locations(m_sources.locations),
      m_aiValues(m_sources.aiValues.value_or(QList<AiValue>())),
      m_filterOptions(FilterOptions::of(m_sources.lots, m_sources.locations))
{
    indexLots();
    groupComponents();
}

std::shared_ptr<const StockCatalog> StockCatalog::withQuantityOf(const StockLot& changed) const
{
    const std::optional<qsizetype> position = positionOf(changed.id());
    if (!position || changed.componentId() || changed.json().has("component_total_quantity"))
        return nullptr;
    const StockLot& before = m_sources.lots[*position];
    // Puts the new quantity into the old row and compares the whole, so a difference in any other
    // field refuses the patch.
    if (changed.json() != before.json().with("quantity", changed.json()["quantity"]))
        return nullptr;
    auto patched = std::make_shared<StockCatalog>(*this);
    patched->m_sources.lots[*position] = changed;
    // Adds the difference alone: going from 5 to 3 adds -2.
    patched->m_totalPieces += changed.quantity() - before.quantity();
    // The list depends only on which lots are at zero, so a change from 5 to 3 keeps it.
    if (changed.isOutOfStock() != before.isOutOfStock())
        patched->m_outOfStock = patched->outOfStockComponents();
    return patched;
}

std::optional<qsizetype> StockCatalog::positionOf(LotKey key) const
{
    const auto found = m_positions.constFind(key);
    return found == m_positions.cend() ? std::nullopt : std::optional(*found);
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
        // A missing, negative or repeated id gets a key from its position: position 0 gives -1,
        // position 4 gives -5. Accepted ids are above zero, so the two ranges cannot meet.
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
        // A lot without a component is never a duplicate: each one stands for itself.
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
    // A higher id is taken as newer. Lots with negative keys come last, in the order of the
    // sources.
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater());
    const LotKeys components = firstOfEachComponent(newestFirst);
    m_componentCount = components.size();
    m_recent = components.mid(0, recentCount);
    m_outOfStock = outOfStockComponents();
}

LotKeys StockCatalog::outOfStockComponents() const
{
    return firstOfEachComponent(filtered(m_keys, [this](LotKey key) { return lot(key).isOutOfStock(); }));
}

} // namespace dizur
