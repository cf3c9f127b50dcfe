/*
 * Waits for the opened screen to close before loading, so its changes are included.
 */
#include "screens/stock/stock_context.h"

namespace dizur {

Task<> visitAndReload(StockContext stock, Destination destination)
{
    co_await go(stock.page, stock.model.settings(), std::move(destination));
    co_await stock.model.load();
}

} // namespace dizur
