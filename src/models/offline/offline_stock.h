#pragma once

#include "models/offline/offline_inventory_snapshot.h"
#include "models/offline/queued_change.h"
#include "models/stock/stock_search.h"

namespace dizur {

/// One lot or register item of the offline copy, as the offline browser shows it.
struct OfflineStockRow {
    StockSection section = StockSection::Components;
    StockLot item;
    /// The names of its location from the top down, joined by arrows.
    QString locationPath;
    QString registeredValue;
    QString interpretedValue;
    /// The image that stands for it.
    std::optional<Id> imageId;
    CountedChange counted;

    /// Only such a row can have changes queued.
    bool isLot() const { return section == StockSection::Components && item.optId(); }
    qint64 preliminaryQuantity() const { return item.quantity() + counted.delta(); }
    /// Queued deposits do not raise it.
    qint64 availableQuantity() const { return item.quantity() - counted.withdrawn; }
    /// With a second line when the quantity is preliminary.
    QString quantityText() const;
};

struct OfflineLocationRow {
    Location location;
    QString path;

    bool operator==(const OfflineLocationRow&) const = default;
};

/// The offline copy and its counted changes, made ready for browsing. Building it is the heavy part, and is safe on a
/// worker thread.
class OfflineStock {
public:
    /// The rows of one section, or of all that are selected.
    struct View {
        QList<OfflineStockRow> rows;
        /// One for each row.
        QList<SearchRow> search;
        JoinedSearchTexts texts;
        FilterOptions options;
    };

    OfflineStock(OfflineInventorySnapshot snapshot, StockSections sections, const QHash<Id, CountedChange>& counted,
        std::optional<Id> ownerId);

    const OfflineInventorySnapshot& snapshot() const { return m_snapshot; }
    const StockSections& sections() const { return m_sections; }
    const View& overview() const { return m_overview; }
    /// `section` must be among sections().
    const View& view(StockSection section) const { return m_views.at(section); }

    QList<OfflineLocationRow> findLocations(const QString& query) const;

    QList<LibraryReference> libraryEntries(const OfflineStockRow& row) const;
    /// All that are not dismissed.
    QList<AiValue> aiValues(const OfflineStockRow& lot) const;
    /// Each marked with whether its file is among `verifiedFileNames`.
    QList<DatasheetDetail> datasheetDetails(const OfflineStockRow& lot, const QStringList& verifiedFileNames) const;

private:
    OfflineInventorySnapshot m_snapshot;
    StockSections m_sections;
    std::optional<Id> m_ownerId;
    LibrarySearch m_library;
    std::map<StockSection, View> m_views;
    View m_overview;
    QList<OfflineLocationRow> m_locations;
    QList<SearchText> m_locationTexts;
};

} // namespace dizur
