/*
 * Each builder takes its StockContext by value and returns a finished View; the search view also
 * takes a handler that receives the selected section as text.
 */
#pragma once

#include "screens/stock/stock_context.h"

// The views of the stock screen.
namespace dizur {

inline constexpr int stockWideFrom = 900;

View overviewView(StockContext stock);
View searchView(StockContext stock, Handler<QString> onSectionSelected);
View outOfStockView(StockContext stock);
View unplacedView(StockContext stock);
View locationsView(StockContext stock);
View stockSettingsView(StockContext stock);
View bomLandingView(StockContext stock);
View importListView(StockContext stock);

} // namespace dizur
