/*
 * Builds the stock's overview page: figures, a search across all of Dizur, shortcuts and the
 * latest components. A table of figures drives the tiles, each row giving a label, a way to count
 * and perhaps a view to open. Counts are read from the model's catalogue through callbacks, and
 * moving to another stock view is just a matter of setting model.view. Everything but the
 * component cards sits in the header of one list, so the whole page scrolls together.
 */
#include "screens/stock/global_search_screen.h"
#include "screens/stock/lot_list.h"
#include "screens/stock/stock_views.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

using Count = qint64 (*)(const StockCatalog&);

struct Figure {
    Icon glyph;
    QString label;
    // A plain function pointer, so the functions in the table cannot capture anything and get the
    // catalogue as their argument.
    Count count;
    // Left empty, the tile has neither an arrow nor anything to do when tapped.
    std::optional<InventoryView> opens = {};
    /// Its colour while it is above 0.
    Tone tone = Tone::Primary;
};

QList<Figure> figures()
{
    using enum InventoryView;
    using Stock = const StockCatalog&;
    // A lambda converts to Count only if it returns exactly qint64, hence the spelled-out return
    // type wherever a size or another integer is returned.
    return {
        {Icon::Numbers, u"Komponenter (st)"_s, [](Stock stock) { return stock.totalPieces(); }},
        {Icon::Category, u"Lagerposter"_s, [](Stock stock) -> qint64 { return stock.sources().lots.size(); }},
        {Icon::Memory, u"Komponenttyper"_s, [](Stock stock) -> qint64 { return stock.componentCount(); }},
        {Icon::Place, u"Placeringar"_s, [](Stock stock) -> qint64 { return stock.locations().all().size(); },
            Locations},
        {Icon::Dashboard, u"Kategorier"_s,
            [](Stock stock) -> qint64 { return stock.filterOptions().categories.size(); }},
        {Icon::RemoveShoppingCart, u"Slut i lager"_s, [](Stock stock) -> qint64 { return stock.outOfStock().size(); },
            OutOfStock, Tone::Error},
        {Icon::LocationOff, u"Oplacerade"_s, [](Stock stock) -> qint64 { return stock.unplaced().size(); }, Unplaced,
            Tone::Warning},
    };
}

Action switchTo(StockModel& model, InventoryView target)
{
    return [&model, target] { model.view = target; };
}

View tile(StockModel& model, const Figure& figure)
{
    // Copies the function pointer and not the figure: the list from figures() is gone once tiles()
    // returns, while this callback lives on with the tile.
    const auto count = [&model, read = figure.count] { return read(model.catalog()); };
    // With 3 lots out of stock that tile is red; at 0 it fades to the muted colour.
    const auto color = [count, tone = figure.tone] { return count() > 0 ? tone : Tone::OnSurfaceVariant; };
    const View arrow = icon(Icon::ChevronRight).size(18).color(Tone::OnSurfaceVariant);
    const View content = column().gap(2).of({
        row({icon(figure.glyph).size(22).color(color), spacer(), onlyIf(figure.opens.has_value(), arrow)}),
        space(4),
        text([count] { return intText(count()); }).size(24).bold().lines(1),
        text(figure.label).size(13).muted().lines(1),
    });
    return card(content).padding(12).onTap(figure.opens ? switchTo(model, *figure.opens) : Action());
}

Views tiles(StockModel& model)
{
    Views all;
    for (const Figure& figure : figures())
        all.push_back(tile(model, figure));
    return all;
}

View status(StockContext stock)
{
    const auto allTiles = [=] { return grid(130, tiles(stock.model)); };
    const auto folded = [=] {
        const auto header = listRow(u"Lagerstatus"_s).subtitle(u"Tryck för att visa översikten"_s);
        return expander(header.leading(Icon::Insights), [=] { return grid(200, tiles(stock.model)); }).asCard();
    };
    // The width is read inside the callback, so resizing the window can switch the layout: 700
    // shows the tiles openly, 699 folds them into the expander. Both layouts are passed as
    // functions and need not be built in advance.
    return when([=] { return stock.page.window()->width() >= 700; }, allTiles, folded);
}

View shortcuts(StockModel& model)
{
    return wrap().gap(0).of({
        textButton(u"Inventera från lista"_s, Icon::DocumentScanner, switchTo(model, InventoryView::ImportList))
            .dense(),
        textButton(u"BOM-kontroll"_s, Icon::FactCheck, switchTo(model, InventoryView::Bom)).dense(),
        textButton(u"Lagerinställningar"_s, Icon::Settings, switchTo(model, InventoryView::Settings)).dense(),
    });
}

View globalSearchCard(StockContext stock)
{
    // Refers to the text in the model, so a search outlives this view, and the callbacks below may
    // keep the reference after this function has returned.
    QString& query = stock.model.globalSearchText;
    // Only the full screen gets a trimmed copy: " led " opens it with "led". The inline results
    // get a pointer to the text as typed, and so can follow it.
    const Action showAll = [stock, &query] {
        return stock.page.open<GlobalSearchScreen>(stock.model.settings(), trim(query));
    };
    const View field = searchField(u"Komponent, verktyg, material, plats eller projekt…"_s, query)
                           .suffix(iconButton(Icon::ArrowForward, u"Sök"_s, showAll).dense())
                           .onEnter(showAll);
    // Spaces alone count as no search, and no results are shown.
    const View results = when([&query] { return !isBlank(query); },
        [=, &query] { return make<InlineGlobalSearch>(stock.model.settings(), &query, showAll); });
    return titledCard(u"Sök i hela Dizur"_s, {field, results});
}

View latestHeading()
{
    const View caption = text(u"Visar olika komponenter, nyast först."_s).size(13).muted();
    const View heading = column({title(u"10 senast inlagda komponenterna"_s), caption}).gap(2).grow();
    // Below a width of 660 the size toggle moves under the heading.
    return row({heading, stockImageSizeToggle()}).stackBelow(660);
}

} // namespace

// The latest components are the rows of a list that builds only those in sight: at the window's first size they lie
// mostly below the fold, and building all ten was an eighth of the work before the first paint.
View overviewView(StockContext stock)
{
    const View header = column().gap(16).of({
        row({heading(u"Lageröversikt"_s).grow(), shortcuts(stock.model)}).stackBelow(720),
        status(stock),
        globalSearchCard(stock),
        latestHeading(),
    });
    // The number of rows is whatever recentComponents() returns; nothing here cuts it to the ten
    // that the heading names. The cards are the same as in the other lot lists, with all their
    // actions.
    return virtualList(
        [=] { return stock.model.catalog().recentComponents(); }, [=](LotKey key) { return inventoryCard(stock, key); })
        .header(header)
        .padding(stockPadding)
        .contentWidth(stockContentWidth);
}

} // namespace dizur
