/*
 * Hosts the views over lots and locations on one page, with the title, actions and floating button
 * around them. The model holds which view is current; the body is rebuilt when that changes, and
 * is hidden behind a spinner or an error while the stock cannot be shown. Views and actions get a
 * context made of this page and its model, so they all work on the same stock. Starting the page
 * begins the load and, if asked for, photo identification.
 */
#include "screens/stock/inventory_screen.h"

#include "screens/stock/add_stock.h"
#include "screens/stock/location_actions.h"
#include "screens/stock/stock_views.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"
#include "widgets/stock/project_consumption.h"

namespace dizur {

// The model's view is set before body() builds anything, so the first view built is the requested
// one. The transfers member is made from stock(), which refers to the model, so it has to stay
// declared after the model.
InventoryScreen::InventoryScreen(AppSettings settings, InventoryScreenOptions options)
    : m_options(std::move(options)), m_model(*this, std::move(settings))
{
    m_model.view = inventoryViewNamed(m_options.initialView);
    setTitle(u"Lager & inventering"_s, [this] { return subtitle(); });
    setActions(actions());
    setBody(body());
    setFloating(floatingButton(u"Inventera"_s, Icon::Add, [this] { return addChoice(stock()); }));
    showsServerReadings([this] { return !m_model.error(); });
    // The shell has found the server again: what it did not give is read now.
    reloadWhenChanged(
        *this, [] { return serverReturns(); }, [this] { return m_model.lacksSomething() ? m_model.load() : ready(); });
}

Task<> InventoryScreen::start()
{
    m_model.checkOfflineEnabled();
    // Not awaited, so identification can begin while the stock is still loading. Errors of the
    // load show through the model's state in body().
    run(m_model.load());
    if (m_options.startIdentify) {
        // Lets the event loop take a turn before the first dialog or message of the identification
        // comes up on a page that is only just starting.
        co_await nextTurn();
        co_await photoIdentify(stock());
    }
}

void InventoryScreen::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    // The exchange stores the new value and returns the old one, so a state change is sent only
    // when the width crosses the limit, not for each pixel of a resize.
    if (const bool wide = width() >= stockWideFrom; wide != std::exchange(m_wide, wide))
        stateChanged();
}

/// Names the views that have no heading of their own.
QString InventoryScreen::subtitle() const
{
    switch (m_model.view) {
    case InventoryView::OutOfStock: return u"Slut i lager"_s;
    case InventoryView::Unplaced: return u"Oplacerade"_s;
    default: return {};
    }
}

// Called once, from the constructor. What goes through onlyIf is therefore settled by the settings
// at that time, while what has visibleWhen is asked again as the model changes.
Views InventoryScreen::actions()
{
    const AppSettings& settings = m_model.settings();
    const bool server = settings.isServer();
    const View review = iconButton(
        Icon::Rule, u"Komponenter att granska"_s, [this] { return visitAndReload(stock(), to::IdentityReview{}); });
    const View importing =
        serverAction(u"Importera"_s, Icon::UploadFile, u"Importera – ChatGPT AI-värden och metadata i en JSON-fil"_s,
            [this] { return visitAndReload(stock(), to::CombinedImport{}); });
    const View exporting = serverAction(
        u"Exportera"_s, Icon::Archive, u"Exportera – komplett lagerarkiv (ZIP) med originalbilder och PDF:er"_s,
        [this] { return m_transfers.exportFullArchive(); }, m_transfers.exporting());
    const View syncing = serverAction(
        u"Synka lager"_s, Icon::Sync, u"Synka lager och offlinekopia"_s, [this] { return m_transfers.syncInventory(); },
        m_transfers.syncing());
    const auto newPlace = iconButton(
        Icon::CreateNewFolder, u"Nytt förvaringsställe / toppnod"_s, [this] { return createLocation(stock()); });
    return {
        onlyIf(server && settings.userId, review),
        onlyIf(server, importing),
        onlyIf(server, exporting),
        view(syncing).visibleWhen([this] { return m_model.isOfflineEnabled(); }),
        newPlace.visibleWhen([this] { return m_model.view == InventoryView::Locations; }),
        onlyIf(server, make<ProjectConsumptionToggle>(settings, [this] { return !m_wide; })),
        lockChip(),
        iconButton(Icon::Refresh, u"Uppdatera"_s, [this] { return m_model.load(); }),
    };
}

// Shows the action as text with an icon on a wide page, and as an icon with a tooltip on a narrow
// one. Both forms run the same action and share the busy condition.
View InventoryScreen::serverAction(
    const QString& label, Icon glyph, const QString& tooltip, Action action, Condition busy)
{
    // The lambdas run again whenever the width changes form, long after this call has returned.
    // Capturing by copy is what keeps the label, tooltip and action valid for them.
    return when(
        &m_wide, [=] { return textButton(label, glyph, action).busyWhile(busy); },
        [=] { return iconButton(glyph, tooltip, action).busyWhile(busy); });
}

View InventoryScreen::lockChip()
{
    return chip([this] { return m_model.lastLocationPath(); }, Icon::Lock).maxWidth(240).visibleWhen([this] {
        // Requires both the lock and a remembered location: a lock alone has no path to show.
        return m_model.lockLocation && m_model.lastLocationId();
    });
}

View InventoryScreen::body()
{
    const Condition loading = [this] { return m_model.isLoading(); };
    const Condition failed = [this] { return m_model.error().has_value(); };
    const auto failure =
        errorState([this] { return m_model.error().value_or(QString()); }, [this] { return m_model.load(); });
    // Hidden rather than rebuilt, so that a list is where the user left it once a failed reload has been put right.
    const auto current =
        rebuildOn([this] { return m_model.view; }, [this](InventoryView which) { return viewOf(which); });
    // The conditions leave one layer visible at a time. Loading wins over an error, so a retry
    // shows the spinner even if the previous error is still set; the current view needs neither to
    // hold.
    return stack({
        loadingState().visibleWhen(loading),
        failure.hiddenWhen(loading).visibleWhen(failed),
        current.hiddenWhen(loading).hiddenWhen(failed),
    });
}

// Returns true only if the view was changed. The first view is found from the same option as in
// the constructor, so an initial view other than the overview counts as first.
bool InventoryScreen::returnToFirstView()
{
    const InventoryView first = inventoryViewNamed(m_options.initialView);
    if (m_model.view == first)
        return false;
    m_model.view = first;
    return true;
}

// Search and Components share one view, which can also open another section of the stock. The
// switch has no default, so that a compiler that checks enum switches can point out a view added
// later.
View InventoryScreen::viewOf(InventoryView which)
{
    switch (which) {
    case InventoryView::Locations: return locationsView(stock());
    case InventoryView::Search:
    case InventoryView::Components: return searchView(stock(), m_options.onSectionSelected);
    case InventoryView::OutOfStock: return outOfStockView(stock());
    case InventoryView::Unplaced: return unplacedView(stock());
    case InventoryView::ImportList: return importListView(stock());
    case InventoryView::Bom: return bomLandingView(stock());
    case InventoryView::Settings: return stockSettingsView(stock());
    // Leaves the switch for the return below, which also serves as the fallback.
    case InventoryView::Overview: break;
    }
    return overviewView(stock());
}

} // namespace dizur
