#pragma once

#include "core/task_owner.h"
#include "models/stock/lot_fields.h"
#include "models/stock/lot_search.h"
#include "screens/stock/overlapping_loads.h"
#include "services/account/app_settings.h"
#include "widgets/kit/value.h"

namespace dizur {

class WorkshopStore;

enum class InventoryView { Overview, Locations, Search, Components, OutOfStock, Unplaced, ImportList, Bom, Settings };

/// The overview for a name that is not known.
InventoryView inventoryViewNamed(const QString& name);

/// A lot as its form hands it in.
struct NewLot {
    LotFields fields;
    qint64 quantity = 0;
    QStringList photos;
    bool lockLocation = false;
};

/// The state that the stock screen's views share, and every change that they make to the stock. A change reloads the
/// stock when it succeeds, and shows its failure otherwise.
class StockModel {
public:
    StockModel(TaskOwner& owner, AppSettings settings);
    ~StockModel();

    const AppSettings& settings() const { return m_settings; }
    const StockCatalog& catalog() const { return *m_catalog; }

    /// Never fails: see error().
    Task<> load();
    /// Only while there is nothing to show meanwhile.
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    /// The load failed, or a list that the search uses beside the lots could not be read.
    bool lacksSomething() const { return m_error || catalog().sources().lacksExtras(); }

    void checkOfflineEnabled();
    bool isOfflineEnabled() const { return m_offlineEnabled; }

    /// For a moment after a load, a filter is answered from the lots as they were before it.
    const LotKeys& searchResults() const;
    Task<> adjust(StockLot lot, qint64 delta);
    /// Books what brings the lot, as stored at this moment, to `quantity`.
    Task<> setQuantity(StockLot lot, qint64 quantity);
    /// Fails only when the lot was not created. A later step's failure, such as a photo's upload, is shown.
    Task<> addLot(NewLot lot);

    const QList<LocationTree::Branch>& locationOutline() const;
    bool isCollapsed(Id location) const { return m_collapsed.contains(location); }
    void toggleCollapsed(Id location);
    std::optional<Location> selectedLocation() const { return catalog().locations().byId(selectedLocationId); }
    const LotKeys& lotsOfSelectedLocation() const;
    /// Where a lot was last put, if that place still exists.
    std::optional<Id> lastLocationId() const { return m_lastLocationId; }
    QString lastLocationPath() const;

    /// These two fail when the place was not changed, so that the form that asked for the change can stay open.
    Task<> createLocation(QString name, QString kind, std::optional<Id> parentId);
    Task<> updateLocation(Id id, LocationChange change);
    Task<> deleteLocation(Id id);

    InventoryView view = InventoryView::Overview;
    StockFilter filter;
    bool filtersOpen = false;
    QString globalSearchText;
    std::optional<Id> selectedLocationId;
    bool lockLocation = false;

private:
    Task<StockSources> readSources() const;
    Task<std::shared_ptr<const StockCatalog>> readCatalog(int ticket) const;
    Task<> prepareSearch();
    Task<> reloadLot(Id id);
    void showLot(int ticket, const StockLot& lot, std::shared_ptr<const StockCatalog> catalog,
        std::shared_ptr<const LotSearch> search);
    bool isShowingOlderThan(int ticket, LotKey key) const;
    void keepNewerLots(int ticket);
    void keepExistingLocations(std::optional<Id> lastUsed);
    Task<> completeLot(Id id, NewLot lot);
    Task<> refreshOfflineCopy();
    template <class T>
    Task<bool> succeeds(Task<T> change);
    template <class T>
    Task<std::optional<T>> orReport(Task<T> task);

    TaskOwner& m_owner;
    AppSettings m_settings;
    std::shared_ptr<const WorkshopStore> m_store;

    std::shared_ptr<const StockCatalog> m_catalog = std::make_shared<StockCatalog>();
    /// Null until the first catalog has been prepared.
    std::shared_ptr<const LotSearch> m_search;
    int m_revision = 0;
    int m_searchRevision = 0;
    OverlappingLoads m_loads;
    /// The lots reloaded on their own after the whole load that is shown began, each with its load's ticket. A slower
    /// whole load that began before them would otherwise bring their old quantities back.
    QHash<LotKey, std::pair<int, StockLot>> m_newerLots;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_offlineEnabled = false;
    std::optional<Id> m_lastLocationId;
    QSet<Id> m_collapsed;

    /// The search results as last found, with what they were found in.
    struct Hits {
        int revision = -1;
        int searchRevision = -1;
        StockFilter filter;
        LotKeys keys;
    };
    std::optional<LotKeys> lotsChangedSince(const Hits& hits) const;
    LotKeys findAnew() const;

    mutable Hits m_hits;
    /// The hits of the last few other filters in the stock that is shown, newest first: most keys add a letter to a
    /// text whose hits are among these, or take one away again.
    mutable QList<Hits> m_recentHits;
    /// The revisions after m_hits that changed one lot alone, in its catalog and its search both, in order.
    QList<std::pair<int, LotKey>> m_lotRevisions;
    Memo<std::pair<int, QSet<Id>>, QList<LocationTree::Branch>> m_outline;
    Memo<std::pair<int, std::optional<Id>>, LotKeys> m_selectedLots;
};

} // namespace dizur
