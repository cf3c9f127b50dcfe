/*
 * Loads the offline copy of the stock with its queued changes, and answers which rows the chosen
 * tab and filter show. read gathers everything into a separate Loaded, which load puts in place in
 * one step if no newer load has begun. The rows point into that load's stock and share its
 * ownership. Filtered results are remembered under the number of the load in place, so a new load
 * makes the old ones unusable.
 */
#include "screens/offline/offline_browser_model.h"

#include "core/lists.h"
#include "services/offline/offline_inventory_cache.h"
#include "services/offline/stock_outbox.h"

#include <QThreadPool>

namespace dizur {
namespace {

const QString overviewTab = u"overview"_s;
const QString locationsTab = u"locations"_s;

/// Freeing a large copy takes long enough to be felt.
void deleteInBackground(const OfflineStock* stock)
{
    // Runs as the shared pointer's deleter, thus when the last row or other holder lets go of the
    // stock, which can be long after the load was replaced.
    QThreadPool::globalInstance()->start([stock] { delete stock; });
}

} // namespace

OfflineBrowserModel::OfflineBrowserModel(AppSettings settings, QString tab, const QString& query)
    : filter{.text = query}, m_settings(std::move(settings)), m_tab(std::move(tab))
{
}

// Static and given its own copy of the settings, so it touches no member while it waits, and a
// load that has been overtaken can simply be dropped.
Task<OfflineBrowserModel::Loaded> OfflineBrowserModel::read(AppSettings settings)
{
    const OfflineInventoryCache cache(settings);
    Loaded loaded;
    loaded.enabled = cache.isEnabled();
    const StockSections sections = cache.selectedSections();
    const auto snapshot = loaded.enabled ? co_await cache.read() : std::nullopt;
    // `enabled` is already set here, and is what lets notice() tell a missing copy from a feature
    // that is turned off.
    if (!snapshot)
        co_return loaded;
    co_await inBackground([&] {
        const CopyReach copy = snapshot->reach();
        const QList<QueuedChange> withdrawals = OfflineInventoryOutbox(settings).entries(copy);
        const QList<QueuedChange> deposits = OfflineInventoryDepositOutbox(settings).entries(copy);
        const auto counted = countedChanges(withdrawals, deposits, copy);
        loaded.queue = QueueSummary::of(withdrawals, deposits);
        loaded.stock.reset(new OfflineStock(*snapshot, sections, counted, settings.userId), deleteInBackground);
        // Each Row is an aliasing pointer: it points at one row but owns the whole stock, so no
        // row is copied.
        const auto rowsOf = [&loaded](const OfflineStock::View& view) {
            return mapped(view.rows, [&loaded](const OfflineStockRow& row) { return Row(loaded.stock, &row); });
        };
        loaded.unfiltered[overviewTab] = rowsOf(loaded.stock->overview());
        for (const StockSection section : loaded.stock->sections())
            loaded.unfiltered[sectionKey(section)] = rowsOf(loaded.stock->view(section));
    });
    co_return loaded;
}

Task<> OfflineBrowserModel::load()
{
    const int ticket = m_loads.next();
    m_error.clear();
    // The loading state is for a first load; a later one runs behind the rows already shown.
    m_loading = !m_loaded.stock;
    try {
        Loaded loaded = co_await read(m_settings);
        // An older load would bring back quantities from before the latest change.
        if (!m_loads.isCurrent(ticket))
            co_return;
        m_appliedLoad = ticket;
        // The copy that it replaces may be long.
        destroyInBackground(std::exchange(m_loaded, std::move(loaded)));
        // The new copy may lack the section that was open. The stock is tested first because
        // tabs() reads through it.
        if (m_loaded.stock && !tabs().contains(m_tab))
            m_tab = overviewTab;
    } catch (const Error& error) {
        // Nor may its failure hide what a newer one reads.
        if (!m_loads.isCurrent(ticket))
            co_return;
        m_error = error.text();
    }
    m_loading = false;
}

QString OfflineBrowserModel::notice() const
{
    if (!m_error.isEmpty() || m_loaded.stock)
        return m_error;
    if (m_loaded.enabled)
        return u"Ingen sparad lagerkopia hittades. Anslut servern och välj Hämta lager offline i Inställningar → Offlinelagring."_s;
    return u"Lageroffline är avstängt på denna dator. Aktivera det under Inställningar → Offlinelagring när servern är online."_s;
}

QStringList OfflineBrowserModel::tabs() const
{
    return QStringList{overviewTab} + mapped(m_loaded.stock->sections(), sectionKey) + QStringList{locationsTab};
}

void OfflineBrowserModel::chooseTab(const QString& tab)
{
    m_tab = tab;
    // Text, image and stock filters carry over; the fields not named go back to their defaults.
    filter = StockFilter{.text = filter.text, .image = filter.image, .stock = filter.stock};
}

bool OfflineBrowserModel::showsLocations() const
{
    return m_tab == locationsTab;
}

bool OfflineBrowserModel::showsComponents() const
{
    return m_tab == overviewTab || sectionFromKey(m_tab) == StockSection::Components;
}

const OfflineStock::View& OfflineBrowserModel::view() const
{
    const auto section = sectionFromKey(m_tab);
    // A key that names no section, as the overview's and the places', gives the overview.
    return section ? m_loaded.stock->view(*section) : m_loaded.stock->overview();
}

const QList<OfflineBrowserModel::Row>& OfflineBrowserModel::hits() const
{
    // An empty filter takes the lists made during the load, with no search. at() throws for a tab
    // without a list, so a stock must be loaded and m_tab must be one of its tabs.
    if (filter == StockFilter{})
        return m_loaded.unfiltered.at(sectionFromKey(m_tab) ? m_tab : overviewTab);
    return m_hits.get({m_appliedLoad, m_tab, filter}, [&] {
        const OfflineStock::View& all = view();
        return mapped(findHits(all.search, all.texts, filter),
            [&](qsizetype index) { return Row(m_loaded.stock, &all.rows.at(index)); });
    });
}

const QList<OfflineLocationRow>& OfflineBrowserModel::locationHits() const
{
    // The tab and the other filters are not part of the key, since places are searched by text
    // alone.
    return m_locationHits.get({m_appliedLoad, filter.text}, [&] { return m_loaded.stock->findLocations(filter.text); });
}

} // namespace dizur
