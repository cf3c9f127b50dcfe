/*
 * Builds the card of a lot with its actions, and the lists that show such cards. A card holds the
 * lot's key and looks the lot up in the catalogue each time a callback runs, so after a reload it
 * shows and acts on the new data. Lists build their cards through virtualList, and the
 * out-of-stock and unplaced views add an image size toggle and a text for when there is nothing to
 * show.
 */
#include "screens/stock/lot_list.h"

#include "platform/opener.h"
#include "screens/stock/stock_views.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/lot_card.h"
#include "widgets/stock/stock_booking.h"
#include "widgets/stock/stock_pictures.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

// The lot is taken by value because it must last while the question is open, when a reload may
// replace the catalogue's data.
Task<> setQuantity(StockContext stock, StockLot lot)
{
    const QString helper = u"Du kan även använda + och − ett steg i taget."_s;
    if (const std::optional<qint64> quantity = co_await askQuantity(stock.page, lot.quantity(), helper))
        co_await stock.model.setQuantity(lot, *quantity);
}

// No coroutine itself: the reference is read before the call returns and is not kept across a
// wait.
Task<bool> openDatasheets(StockContext stock, const StockLot& lot)
{
    return go(stock.page, stock.model.settings(), to::Datasheets{lot.id(), lot.displayName(), lot.datasheetUrl()});
}

/// The card's purchase link is handed to the system, and a link that it does not open says nothing.
void openPurchaseLink(const QString& address)
{
    try {
        Opener::get().openLink(address);
    } catch (const Error&) {
    }
}

View plainList(StockContext stock, Callback<LotKeys()> lots, const QString& emptyText)
{
    // Hidden while the list is empty, when there are no pictures to resize.
    const auto sizes = stockImageSizeToggle().hiddenWhen([lots] { return lots().isEmpty(); });
    return lotList(stock, lots, emptyState(Icon::TaskAlt, emptyText)).header(sizes);
}

} // namespace

View inventoryCard(StockContext stock, LotKey key)
{
    const auto lot = [=] { return stock.model.catalog().lot(key); };
    // Typed as Action so that it can share a conditional with the empty Action() below, which a
    // local workshop gets in its place.
    const Action datasheets = [=] { return openDatasheets(stock, lot()); };
    return lotCard({
        .lot = lot,
        .aiValue = [=] { return stock.model.catalog().aiValue(key); },
        .thumbnail = [=] { return lotThumbnail(stock.model.settings(), lot()); },
        .onOpen = [=] { return visitAndReload(stock, to::Lot{lot(), {}}); },
        .onAdjust = [=](qint64 delta) { return stock.model.adjust(lot(), delta); },
        .onSetQuantity = [=] { return setQuantity(stock, lot()); },
        .onDatasheets = stock.model.settings().isServer() ? datasheets : Action(),
        .onPurchase = [=] { openPurchaseLink(lot().purchaseUrl()); },
    });
}

ListView lotList(StockContext stock, Callback<LotKeys()> lots, const View& empty)
{
    return virtualList(lots, [=](LotKey key) { return inventoryCard(stock, key); })
        .empty(empty)
        .padding(stockPadding)
        .contentWidth(stockContentWidth);
}

View outOfStockView(StockContext stock)
{
    return plainList(stock, [=] { return stock.model.catalog().outOfStock(); }, u"Inga komponenter är slut i lager."_s);
}

View unplacedView(StockContext stock)
{
    return plainList(stock, [=] { return stock.model.catalog().unplaced(); }, u"Alla komponenter har en placering."_s);
}

} // namespace dizur
