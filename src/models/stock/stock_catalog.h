#pragma once

#include "models/stock/location_tree.h"
#include "models/stock/stock_search.h"

#include <memory>

namespace dizur {

/// What one load of the stock has read. The two optional lists are missing when they were not or could not be read.
struct StockSources {
    QList<StockLot> lots;
    QList<Location> locations;
    std::optional<QList<AiValue>> aiValues = {};
    std::optional<QList<LibraryReference>> references = {};
    std::optional<Id> ownerId = {};
    /// Why a list that was asked for is missing, in the failure's own words.
    QString aiValuesFailure = {};
    QString referencesFailure = {};

    /// A list that was asked for and could not be read: worth asking again once the server is back.
    bool lacksExtras() const { return !aiValuesFailure.isEmpty() || !referencesFailure.isEmpty(); }
};

/// Names a lot from one load to the next: its id, or a negative number for a row that has no id of its own.
using LotKey = qint64;
using LotKeys = QList<LotKey>;

/// The loaded stock with all that its views derive from it. It never changes; make it on a worker thread.
class StockCatalog {
public:
    StockCatalog() = default;
    explicit StockCatalog(StockSources sources);

    /// The same stock, in which `changed` has a new quantity and is otherwise as it was. Nothing for any other change,
    /// and for a lot whose component is shared, since the totals of the others change with it: load the stock anew.
    std::shared_ptr<const StockCatalog> withQuantityOf(const StockLot& changed) const;

    const StockSources& sources() const { return m_sources; }
    const LocationTree& locations() const { return m_locations; }
    const FilterOptions& filterOptions() const { return m_filterOptions; }

    /// Of every lot, in the order of the sources.
    const LotKeys& keys() const { return m_keys; }
    std::optional<qsizetype> positionOf(LotKey key) const;
    /// An empty lot for a key that is gone.
    StockLot lot(LotKey key) const { return m_sources.lots.value(m_positions.value(key, -1)); }
    std::optional<AiValue> aiValue(LotKey key) const { return m_aiValues.active(key); }

    qint64 totalPieces() const { return m_totalPieces; }
    qsizetype componentCount() const { return m_componentCount; }
    /// The newest lot of each of the ten newest components.
    const LotKeys& recentComponents() const { return m_recent; }
    /// The first lot of each component of which nothing is left.
    const LotKeys& outOfStock() const { return m_outOfStock; }
    const LotKeys& unplaced() const { return m_unplaced; }

    /// At the location or anywhere below it.
    LotKeys lotsUnder(Id location) const;
    qsizetype countDirectlyAt(Id location) const { return m_directCounts.value(location); }

private:
    void indexLots();
    void groupComponents();
    LotKeys firstOfEachComponent(const LotKeys& keys) const;
    LotKeys outOfStockComponents() const;

    StockSources m_sources;
    LocationTree m_locations;
    AiValues m_aiValues;
    FilterOptions m_filterOptions;

    // These two run parallel to the lots.
    LotKeys m_keys;
    QList<std::optional<Id>> m_places;

    QHash<LotKey, qsizetype> m_positions;
    QHash<Id, qsizetype> m_directCounts;
    qint64 m_totalPieces = 0;
    qsizetype m_componentCount = 0;
    LotKeys m_recent;
    LotKeys m_outOfStock;
    LotKeys m_unplaced;
};

} // namespace dizur
