/*
 * Builds the stock settings page as one virtual list: a row for each top-level location, an
 * introduction above them and the card for the location lock below. The rows and the notice for an
 * empty list ask the same function for the top-level locations, so that they cannot disagree.
 * Changes start from the menus and the button, which hand over to the location dialogs with the
 * shared stock context.
 */
#include "screens/stock/location_actions.h"
#include "screens/stock/lot_list.h"
#include "screens/stock/stock_views.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

View storagePlace(StockContext stock, const Location& location)
{
    // The entries copy the context and the location, so they do not depend on the row's reference
    // parameter when one is chosen later.
    const MenuItems menu{
        {u"Ny underplacering"_s, [=] { return createLocation(stock, location.id()); }, Icon::CreateNewFolder},
        {u"Byt namn"_s, [=] { return renameLocation(stock, location); }, Icon::Edit},
        {u"Ta bort"_s, [=] { return deleteLocation(stock, location); }, Icon::Delete},
    };
    return listRow(location.name())
        .subtitle(orElse(location.kind(), u"Rotplacering"_s))
        .leading(locationIcon(location.kind()))
        .trailing(menuButton(Icon::MoreVert, u"Åtgärder för "_s + location.name(), menu))
        .asCard();
}

View introduction(StockContext stock)
{
    const QString explanation = u"Förvaringsställen är toppnivåerna i ditt filträd. Skapa t.ex. Skåp 4 eller Hyllan "
                                "vid lödbänken och flytta sedan befintliga lådor dit under Placeringar."_s;
    // No parent is passed, so the new place lands at the top level; the row menu passes its
    // location's id instead.
    const View create = filledButton(u"Nytt förvaringsställe"_s, Icon::Add, [=] { return createLocation(stock); });
    return column({
        heading(u"Lagerinställningar"_s),
        text(explanation).muted(),
        row({title(u"Förvaringsställen"_s).grow(), create}).padding({0, 12, 0, 4}),
    });
}

View lockCard(StockModel& model)
{
    // Passed as a function, so that the path is looked up when the subtitle is evaluated and not
    // fixed when the card is built.
    const auto place = [&model] {
        return model.lastLocationId() ? u"Aktiv plats: "_s + model.lastLocationPath()
                                      : u"Ingen senaste plats finns ännu."_s;
    };
    return switchRow(u"Lås senaste inventeringsplats"_s, model.lockLocation).subtitle(place).asCard();
}

} // namespace

View stockSettingsView(StockContext stock)
{
    // An empty parent id selects the locations that have no parent.
    const auto topLevel = [=] { return stock.model.catalog().locations().children({}); };
    const View none = card(text(u"Inga toppnivåer ännu. Dina befintliga lådor kan ligga här som rotobjekt tills du "
                                "skapar ett skåp eller annan överordnad plats."_s))
                          .visibleWhen([topLevel] { return topLevel().isEmpty(); });
    return virtualList(topLevel, [=](const Location& location) { return storagePlace(stock, location); })
        .header(column({introduction(stock), none}))
        .footer(padded({0, 16, 0, 0}, lockCard(stock.model)))
        .padding(stockPadding)
        .contentWidth(760);
}

} // namespace dizur
