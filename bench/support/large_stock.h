#pragma once

#include "models/stock/library_reference.h"
#include "models/stock/location.h"
#include "models/stock/stock_lot.h"

namespace dizur {

/// A varied stock of any size, with 3,000 locations and two library references for each lot.
struct LargeStock {
    static constexpr Id owner = 7;

    explicit LargeStock(int lotCount);

    QList<StockLot> lots;
    QList<Location> locations;
    QList<LibraryReference> references;
};

} // namespace dizur
