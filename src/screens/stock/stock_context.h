#pragma once

#include "screens/stock/stock_model.h"
#include "widgets/navigation/destinations.h"

namespace dizur {

/// What the stock screen hands to its views and actions, by value. The page outlives them all, and owns the model.
struct StockContext {
    Surface& page;
    StockModel& model;
};

/// Opens another screen, and reloads the stock when that has closed.
Task<> visitAndReload(StockContext stock, Destination destination);

} // namespace dizur
