/*
 * Holds the stock on show as two shared read-only objects, a catalog and a search prepared from
 * it, which are replaced whole once a background job has made new ones. Every load or reload of
 * one lot takes a ticket, which decides whether its result may still be shown. m_revision rises
 * with each catalog shown, and m_searchRevision tells which of them the search was made from;
 * cached hits, outline and lot lists are checked against these numbers. Changes are written to the
 * store or server first, and then read back.
 */
#include "screens/stock/stock_model.h"

#include "services/account/settings_service.h"
#include "services/local/local_store.h"
#include "services/offline/offline_inventory_cache.h"
#include "widgets/kit/unclear_write.h"
#include "widgets/stock/count_change.h"
#include "widgets/stock/stock_booking.h"

namespace dizur {

// Any name missing from the table gives Overview.
InventoryView inventoryViewNamed(const QString& name)
{
    using enum InventoryView;
    static const QHash<QString, InventoryView> views{{u"locations"_s, Locations}, {u"search"_s, Search},
        {u"components"_s, Components}, {u"outOfStock"_s, OutOfStock}, {u"unplaced"_s, Unplaced},
        {u"importList"_s, ImportList}, {u"bom"_s, Bom}, {u"settings"_s, Settings}};
    return views.value(name, Overview);
}

// The store is made from the member, since the parameter has been moved from by then. m_settings
// must therefore be declared before m_store.
StockModel::StockModel(TaskOwner& owner, AppSettings settings)
    : m_owner(owner), m_settings(std::move(settings)), m_store(WorkshopStore::of(m_settings))
{
}

// A large stock takes time to free, so it is handed to the background rather than freed here.
StockModel::~StockModel()
{
    discardInBackground(std::move(m_catalog));
    discardInBackground(std::move(m_search));
}

namespace {

// The parameters are taken by value because the coroutine may be suspended after the caller's own
// objects are gone.
Task<> uploadPicture(AppSettings settings, Id lot, QString path)
{
    co_await ApiService(settings).stock().uploadInventoryImage(lot, path);
}

} // namespace

// Shows a failure as a message and turns it into false, for callers that need no value back.
template <class T>
Task<bool> StockModel::succeeds(Task<T> change)
{
    const std::optional<Error> failure = co_await failureOf(std::move(change));
    if (failure)
        m_owner.showMessage(failure->text());
    co_return !failure;
}

// Like succeeds, but keeps the value; nothing means that the failure has been shown.
template <class T>
Task<std::optional<T>> StockModel::orReport(Task<T> task)
{
    try {
        co_return co_await task;
    } catch (const Error& error) {
        m_owner.showMessage(error.text());
    }
    co_return std::nullopt;
}

// Reads the whole stock and shows it if its ticket can still be claimed. A failure leaves the
// previous catalog on show and sets the error text, again only with a claimed ticket.
Task<> StockModel::load()
{
    if (!m_owner.isShown())
        co_return;
    m_error.reset();
    // Counts as loading only while there is nothing to show, so a reload leaves the visible stock
    // in place.
    m_loading = catalog().sources().lots.isEmpty() && catalog().sources().locations.isEmpty();
    const int ticket = m_loads.begin();
    std::shared_ptr<const StockCatalog> spare;
    try {
        spare = co_await readCatalog(ticket);
        const std::optional<Id> lastUsed = SettingsService::loadLastInventoryLocation();
        // The claim also has to keep out the null that readCatalog returns for an overtaken
        // ticket.
        if (m_loads.claim(ticket)) {
            // The swap leaves the old catalog in spare, which goes to the background at the end.
            m_catalog.swap(spare);
            ++m_revision;
            m_error.reset();
            // A whole load may change any lot, so the record of single changes ends here. Hits of
            // revision 4 then find no step leading to 5 and are searched anew.
            m_lotRevisions.clear();
            // Must come before prepareSearch, which takes the catalog as it stands and would
            // otherwise index the older quantities.
            keepNewerLots(ticket);
            keepExistingLocations(lastUsed);
            m_owner.run(prepareSearch());
        }
    } catch (const Error& error) {
        if (m_loads.claim(ticket))
            m_error = error.text();
    }
    m_loading = false;
    discardInBackground(std::move(spare));
}

// Lots and locations are essential, and their failure ends the load. The AI values and the library
// are extras: each may fail by itself, leaving its reason for the notices.
Task<StockSources> StockModel::readSources() const
{
    StockSources sources;
    sources.lots = co_await m_store->listInventory();
    sources.locations = co_await m_store->listLocations();
    if (m_settings.isServer()) {
        const ApiService api(m_settings);
        sources.ownerId = m_settings.workshopId();
        sources.aiValues =
            co_await orNothing(api.review().listInventoryAiValues(*sources.ownerId), &sources.aiValuesFailure);
        sources.references =
            co_await orNothing(api.library().listLibraryReferences(*sources.ownerId), &sources.referencesFailure);
    }
    co_return std::move(sources);
}

/// Null when a later load has made it needless.
Task<std::shared_ptr<const StockCatalog>> StockModel::readCatalog(int ticket) const
{
    // Locally the reading and the preparing are one job, still one source after the other, that waits for no turn of
    // the UI thread: at start that thread is busy with its first paint meanwhile.
    if (!m_settings.isServer()) {
        co_return co_await inBackground([] {
            QList<StockLot> lots = LocalStore::readInventory();
            return std::make_shared<StockCatalog>(
                StockSources{.lots = std::move(lots), .locations = LocalStore::readLocations()});
        });
    }
    StockSources sources = co_await readSources();
    // Checked between reading and preparing, so that an overtaken load does not spend time on a
    // catalog nobody will see.
    if (m_loads.isOvertaken(ticket))
        co_return nullptr;
    co_return co_await inBackground([&] { return std::make_shared<StockCatalog>(std::move(sources)); });
}

// Makes the search for the catalog shown at the start, reusing what it can of the previous search.
// The stock may change while the job runs, hence the revision noted beforehand.
Task<> StockModel::prepareSearch()
{
    const int revision = m_revision;
    std::shared_ptr<const StockCatalog> lots = m_catalog;
    std::shared_ptr<const LotSearch> previous = m_search;
    std::shared_ptr<const LotSearch> spare = co_await inBackground([&] {
        const auto reused = std::exchange(previous, {}); // so that the UI thread is never the last to hold it
        return std::make_shared<LotSearch>(std::move(lots), reused ? *reused : LotSearch());
    });
    // Jobs may finish out of order. If the one for revision 8 ends first, the one for 7 fails this
    // test and is discarded.
    if (revision > m_searchRevision) {
        m_search.swap(spare);
        m_searchRevision = revision;
    }
    discardInBackground(std::move(spare));
}

// Forgets a last used or selected location that the catalog lacks, so it has to run after the new
// catalog is in place.
void StockModel::keepExistingLocations(std::optional<Id> lastUsed)
{
    m_lastLocationId = catalog().locations().byId(lastUsed) ? lastUsed : std::nullopt;
    if (!selectedLocation())
        selectedLocationId.reset();
}

// The cache is asked only in server mode, and one that cannot be read counts as switched off.
void StockModel::checkOfflineEnabled()
{
    try {
        m_offlineEnabled = m_settings.isServer() && OfflineInventoryCache(m_settings).isEnabled();
    } catch (const Error&) {
        m_offlineEnabled = false;
    }
}

// Returns every lot for the empty filter, and also for any filter until the first search is ready.
// Otherwise it answers from the cached hits, refreshes them for the changed lots, or searches
// anew. The reference points into the cache or the catalog, so it should not be kept across a
// change.
const LotKeys& StockModel::searchResults() const
{
    if (!m_search || filter == StockFilter())
        return catalog().keys();
    if (m_hits.revision == m_revision && m_hits.searchRevision == m_searchRevision && m_hits.filter == filter)
        return m_hits.keys;
    LotKeys hits;
    if (const auto changed = lotsChangedSince(m_hits)) {
        // This empties the old hits' keys. They have the current filter, so the removal below
        // drops them before anyone can reuse them.
        hits = m_search->refind(std::move(m_hits.keys), filter, *changed);
    } else {
        hits = findAnew();
    }
    m_recentHits.prepend(std::exchange(m_hits, {m_revision, m_searchRevision, filter, std::move(hits)}));
    constexpr qsizetype recentLimit = 8;
    m_recentHits.removeIf([this](const Hits& recent) {
        return recent.revision != m_revision || recent.searchRevision != m_searchRevision || recent.filter == filter;
    });
    // The newest hits are at the front, so the oldest fall off. Without the minimum, a list of 3
    // would be padded with empty entries up to 8.
    m_recentHits.resize(std::min(m_recentHits.size(), recentLimit));
    return m_hits.keys;
}

/// Among the hits of a recent filter that finds all that this one does, where they are few enough to pay; else among
/// all.
LotKeys StockModel::findAnew() const
{
    // Outdated hits stay in the list until the next search has ended, so they must be skipped
    // here.
    const auto isCurrent = [this](const Hits& recent) {
        return recent.revision == m_revision && recent.searchRevision == m_searchRevision;
    };
    const StockQuery query(filter);
    const Hits* narrowest = nullptr;
    for (const Hits& recent : std::as_const(m_recentHits)) {
        if (!isCurrent(recent))
            continue;
        // Going back to a recent filter costs no search.
        if (recent.filter == filter)
            return recent.keys;
        // Sizes are compared first, so that the queries are compared only for a candidate that
        // would be an improvement. The winner must also hold less than a quarter of the stock: of
        // 1000 lots, 249 hits qualify and 250 do not.
        if ((!narrowest || recent.keys.size() < narrowest->keys.size())
            && query.findsOnlyWhat(StockQuery(recent.filter)))
            narrowest = &recent;
    }
    // Each of them is looked up by its key, which costs more than reading the next row.
    if (narrowest && narrowest->keys.size() < catalog().keys().size() / 4)
        return m_search->findAmong(filter, narrowest->keys);
    LotKeys hits = m_search->find(filter);
    // A search that lags behind the catalog can still name lots that have since gone.
    if (m_searchRevision != m_revision)
        hits.removeIf([this](LotKey key) { return !catalog().positionOf(key); });
    return hits;
}

/// Nothing when the hits must be found anew.
std::optional<LotKeys> StockModel::lotsChangedSince(const Hits& hits) const
{
    // Refreshing needs the same filter, and a search in step with its catalog both then and now.
    if (hits.filter != filter || hits.revision != hits.searchRevision || m_revision != m_searchRevision)
        return std::nullopt;
    LotKeys changed;
    int revision = hits.revision;
    // Follows the recorded steps, which must be without a gap. From hits of revision 5, steps 6
    // and 7 lead to revision 7 and give their two lots; if 6 is missing, the result is nothing.
    for (const auto& [next, key] : m_lotRevisions) {
        if (next <= revision)
            continue;
        if (next != revision + 1)
            return std::nullopt;
        changed.append(key);
        revision = next;
    }
    return revision == m_revision ? std::optional(changed) : std::nullopt;
}

// Books a difference and then shows the stored result: with a server by a whole load, locally by
// reading that lot alone.
Task<> StockModel::adjust(StockLot lot, qint64 delta)
{
    // Nothing to book, or nothing left to take.
    if (delta == 0 || (delta < 0 && lot.quantity() == 0))
        co_return;
    const auto reload = [this] { return load(); };
    const auto describe = [](const Error& error) { return error.text(); };
    if (!co_await changeCount(m_owner, bookStockChange(m_settings, lot.id(), delta), reload, describe))
        co_return;
    co_await (m_settings.isServer() ? load() : reloadLot(lot.id()));
    if (m_offlineEnabled)
        co_await refreshOfflineCopy();
}

// Books the difference from the stored quantity, as the shown one may be out of date. With 10
// wanted, 8 stored and 9 shown, it books 2. If 10 is already stored, nothing is booked and the
// shown lot is just read again.
Task<> StockModel::setQuantity(StockLot lot, qint64 quantity)
{
    const std::optional<StockLot> stored = co_await orReport(storedLot(m_settings, lot.id()));
    if (!stored)
        co_return;
    if (stored->quantity() != quantity)
        co_await adjust(*stored, quantity - stored->quantity());
    else if (lot.quantity() != quantity)
        co_await (m_settings.isServer() ? load() : reloadLot(lot.id()));
}

/// A local change of one quantity reads that lot alone, and changes only what depends on it: a large stock takes
/// several frames to read and to prepare anew. Anything more than the quantity calls for a whole load.
Task<> StockModel::reloadLot(Id id)
{
    if (!m_owner.isShown())
        co_return;
    const int ticket = m_loads.begin();
    // A failed read and a lot that no longer exists both become nothing, which skips the loop and
    // leads to the whole load below.
    const std::optional<StockLot> lot = (co_await orNothing(LocalStore().getInventory(id))).value_or(std::nullopt);
    while (lot && isShowingOlderThan(ticket, id)) {
        const int revision = m_revision;
        const std::shared_ptr<const StockCatalog> base = m_catalog;
        // Only a search made from this very catalog can be patched; otherwise showLot has a new
        // one prepared.
        std::shared_ptr<const LotSearch> search = m_searchRevision == m_revision ? m_search : nullptr;
        auto [catalog, patchedSearch] = co_await inBackground([&] {
            auto catalog = base->withQuantityOf(*lot);
            const auto reused = std::exchange(search, {}); // so that the UI thread is never the last to hold it
            auto patched = catalog && reused ? reused->withLotOf(catalog, id) : nullptr;
            return std::pair(std::move(catalog), std::move(patched));
        });
        if (!catalog)
            break;
        if (m_revision == revision) { // else patch the stock that was shown meanwhile
            // Asked again because a newer load or reload may have come in during the background
            // job.
            if (isShowingOlderThan(ticket, id))
                showLot(ticket, *lot, std::move(catalog), std::move(patchedSearch));
            co_return;
        }
    }
    // Reached when the lot could not be read or the catalog could not be patched. If something
    // newer has been shown meanwhile, there is nothing left to do.
    if (isShowingOlderThan(ticket, id))
        co_await load();
}

// A lot that has not been reloaded counts as ticket 0, so any higher ticket is newer.
bool StockModel::isShowingOlderThan(int ticket, LotKey key) const
{
    return !m_loads.isOvertaken(ticket) && m_newerLots.value(key).first < ticket;
}

void StockModel::showLot(int ticket, const StockLot& lot, std::shared_ptr<const StockCatalog> catalog,
    std::shared_ptr<const LotSearch> search)
{
    // Remembered so that a load which began earlier, and may have read the old quantity, does not
    // bring it back.
    m_newerLots.insert(lot.id(), {ticket, lot});
    m_catalog.swap(catalog);
    ++m_revision;
    // Steps that the cached hits already include are no longer needed, which keeps the list short.
    m_lotRevisions.removeIf([this](const auto& entry) { return entry.first <= m_hits.revision; });
    // With a patched search the change is recorded as one step, and cached hits can be refreshed.
    // Without one no step is recorded, and the gap makes lotsChangedSince give up.
    if (search) {
        m_search.swap(search);
        m_searchRevision = m_revision;
        m_lotRevisions.append({m_revision, lot.id()});
    } else {
        m_owner.run(prepareSearch());
    }
    discardInBackground(std::move(catalog));
    discardInBackground(std::move(search));
}

/// After a whole load, shows again what was reloaded after it began.
void StockModel::keepNewerLots(int ticket)
{
    bool lost = false;
    // For a load with ticket 4, a lot reloaded with ticket 5 is patched in again, while one with
    // ticket 3 is forgotten, as the load is newer. The patches build on each other, and need no
    // new revision because load has just raised it without waiting in between.
    for (auto entry = m_newerLots.begin(); entry != m_newerLots.end();) {
        const auto& [reloaded, lot] = entry.value();
        auto patched = reloaded > ticket ? m_catalog->withQuantityOf(lot) : nullptr;
        lost = lost || (reloaded > ticket && !patched);
        if (!patched) {
            entry = m_newerLots.erase(entry);
            continue;
        }
        m_catalog = std::move(patched);
        ++entry;
    }
    // A newer lot that could not be patched in would be shown with its older state, so the stock
    // is read once more.
    if (lost)
        m_owner.run(load());
}

// The booking is already stored at this point, so a failure here becomes a message and does not
// reach the caller.
Task<> StockModel::refreshOfflineCopy()
{
    try {
        const OfflineInventoryCache cache(m_settings);
        co_await cache.prepare(ApiService(m_settings), cache.selectedSections(), {.refreshImages = false});
    } catch (const Error& error) {
        m_owner.showMessage(u"Saldo sparat online, men offlinekopian kunde inte uppdateras: "_s + error.text());
    }
}

// A failure to store the lot goes to the caller. A later failure with pictures is only shown, and
// the stock is loaded either way.
Task<> StockModel::addLot(NewLot lot)
{
    const auto firstPhoto = lot.photos.isEmpty() ? std::nullopt : std::optional(lot.photos.first());
    const StockLot created = co_await m_store->addInventory(lot.fields, lot.quantity, firstPhoto);
    // The lot is stored whatever follows, and the message says so itself.
    if (const std::optional<Error> failure = co_await failureOf(completeLot(created.id(), lot)))
        m_owner.showMessage(failure->message());
    co_await load();
}

Task<> StockModel::completeLot(Id id, NewLot lot)
{
    if (m_settings.isServer()) {
        const auto upload = [this, id](const QString& photo) { return uploadPicture(m_settings, id, photo); };
        co_await sendPicturesOf(u"Komponenten"_s, lot.photos, upload, [this] { return load(); });
    }
    // A lot without a location leaves the remembered one as it was.
    if (lot.fields.locationId) {
        SettingsService::saveLastInventoryLocation(lot.fields.locationId);
        m_lastLocationId = lot.fields.locationId;
    }
    lockLocation = lot.lockLocation;
}

// Computed again only when the catalog's revision or the set of collapsed locations differs from
// last time.
const QList<LocationTree::Branch>& StockModel::locationOutline() const
{
    return m_outline.get({m_revision, m_collapsed}, [this] { return catalog().locations().outline(m_collapsed); });
}

void StockModel::toggleCollapsed(Id location)
{
    // The removal tells whether the location was collapsed; if not, it is now.
    if (!m_collapsed.remove(location))
        m_collapsed.insert(location);
}

// Cached by revision and selection; without a selection the list is empty.
const LotKeys& StockModel::lotsOfSelectedLocation() const
{
    return m_selectedLots.get({m_revision, selectedLocationId},
        [this] { return selectedLocationId ? catalog().lotsUnder(*selectedLocationId) : LotKeys(); });
}

// An unknown or forgotten location gives the path of a default Location.
QString StockModel::lastLocationPath() const
{
    return catalog().locations().byId(m_lastLocationId).value_or(Location()).path();
}

Task<> StockModel::createLocation(QString name, QString kind, std::optional<Id> parentId)
{
    co_await m_store->createLocation(name, kind, parentId);
    co_await load();
}

// A failure goes to the caller, whereas deleteLocation shows it and reports nothing back. The
// lambda may refer to the parameters because the coroutine keeps them until the write has been
// awaited.
Task<> StockModel::updateLocation(Id id, LocationChange change)
{
    const auto store = [&] { return m_store->updateLocation(id, change); };
    co_await UnclearWrite::once(store, [this] { return load(); }, UnclearWrite::changed);
    co_await load();
}

Task<> StockModel::deleteLocation(Id id)
{
    const auto remove = [&] { return m_store->deleteLocation(id); };
    if (co_await succeeds(UnclearWrite::once(remove, [this] { return load(); }, UnclearWrite::deleted)))
        co_await load();
}

} // namespace dizur
