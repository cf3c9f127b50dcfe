#pragma once

#include "models/stock/stock_lot.h"
#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

// Changing a lot's quantity, the same from its card and from its own page.
namespace dizur {

/// Adds `delta` to the stored quantity, on behalf of the project that "Till projekt" names at this moment.
/// Gives the changed lot.
Task<StockLot> bookStockChange(const AppSettings& settings, Id lotId, qint64 delta);

/// "Ändra lagersaldo". Gives the difference from `quantity`, which is 0 when the user cancels.
Task<qint64> askQuantityChange(Surface& opener, qint64 quantity, QString helper = {});

} // namespace dizur
