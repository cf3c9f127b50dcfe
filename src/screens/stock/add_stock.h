#pragma once

#include "screens/stock/stock_context.h"

// The ways of taking components into stock.
namespace dizur {

/// Offers the three ways, and runs the chosen one.
Task<> addChoice(StockContext stock);

Task<> openBulkImport(StockContext stock);

/// Collects photos, lets the server's AI fill the form from them, and saves the lot once the user confirms.
Task<> photoIdentify(StockContext stock);

} // namespace dizur
