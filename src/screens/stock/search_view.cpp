/*
 * Builds the component search out of section tabs, filters, notices and the lot list. The views
 * hold functions that ask the model when they run, so they follow a replaced catalog or a changed
 * filter without being built again.
 */
#include "screens/stock/lot_list.h"
#include "screens/stock/stock_views.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/stock_filters.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

// The components tab is the one already shown, so it does nothing. Other keys go to the handler if
// there is one; without it, overview and locations switch the model's view and the remaining tabs
// do nothing.
Task<> selectSection(StockModel& model, const Handler<QString>& onSectionSelected, const QString& key)
{
    if (key != u"components" && onSectionSelected)
        return onSectionSelected(key);
    // The name table has no entry for "overview", which arrives at the right view through the
    // table's fallback.
    if (key == u"overview" || key == u"locations")
        model.view = inventoryViewNamed(key);
    return ready();
}

View sectionTabs(StockModel& model, const Handler<QString>& onSectionSelected)
{
    const QStringList sections{
        u"overview"_s, u"components"_s, u"tools"_s, u"consumables"_s, u"materials"_s, u"locations"_s};
    // The handler is copied because the callback outlives this call's parameter; the model belongs
    // to the page and is held by reference.
    return inventorySectionTabs(sections, u"components"_s,
        [&model, onSectionSelected](const QString& key) { return selectSection(model, onSectionSelected, key); });
}

/// Only while the server answers the shell's checks.
View onlineLine()
{
    return row({
                   icon(Icon::CloudDone).size(18).color(Tone::Success),
                   text(u"ONLINE – aktuellt serverlager"_s).size(13).bold(),
               })
        .visibleWhen([] { return serverReachable() != false; });
}

// The two sources fail independently, so each notice has its own condition, and the column
// disappears when neither applies.
View notices(StockModel& model)
{
    const auto notice = [](Text message) { return banner(Tone::WarningContainer, Icon::Info, std::move(message)); };
    const auto noLibrary = [&model] { return !model.catalog().sources().references; };
    const auto noAiValues = [&model] { return !model.catalog().sources().aiValues; };
    // Each followed by the failure's own reason, so that a refused certificate or an ended session is named.
    const Text library = [&model] {
        return joinSentences(u"Referensbiblioteket kunde inte hämtas; övrig sökning fungerar."_s,
            sentence(model.catalog().sources().referencesFailure));
    };
    const Text aiValues = [&model] {
        return joinSentences(u"AI-värden kunde inte hämtas online; enbart registrerade värden visas."_s,
            sentence(model.catalog().sources().aiValuesFailure));
    };
    return column()
        .visibleWhen([=] { return noLibrary() || noAiValues(); })
        .of({
            notice(library).visibleWhen(noLibrary),
            notice(aiValues).visibleWhen(noAiValues),
        });
}

} // namespace

View searchView(StockContext stock, Handler<QString> onSectionSelected)
{
    StockModel& model = stock.model;
    // Local sources leave the library and the AI values unset, so without this condition both
    // notices would report a failure that did not happen.
    const bool online = model.settings().isServer();
    const UnifiedInventoryFilters filters{
        .filter = model.filter,
        .open = model.filtersOpen,
        .options = [&model] { return model.catalog().filterOptions(); },
        .hitCount = [&model] { return model.searchResults().size(); },
    };
    const View header = column({
        row({view(sectionTabs(model, onSectionSelected)).grow(), onlyIf(online, onlineLine())}).stackBelow(800),
        inventoryFilters(filters, stockImageSizeToggle()),
        onlyIf(online, notices(model)),
    });
    const View empty = emptyState(Icon::SearchOff, u"Ingen komponent matchar sökningen."_s);
    return lotList(stock, [&model] { return model.searchResults(); }, empty).header(header);
}

} // namespace dizur
