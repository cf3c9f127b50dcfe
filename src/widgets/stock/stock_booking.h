#pragma once

#include "models/stock/stock_lot.h"
#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

// Changing a lot's quantity, the same from its card and from its own page.
namespace dizur {

/// Adds `delta` to the stored quantity, on behalf of the project that "Till projekt" names at this moment.
/// Gives the changed lot.
Task<StockLot> bookStockChange(const AppSettings& settings, Id lotId, qint64 delta);

/// The lot as stored at this moment, which another computer may have changed since it was shown. Fails when it is gone.
Task<StockLot> storedLot(const AppSettings& settings, Id lotId);

/// "Ändra lagersaldo", filled with the quantity shown. Gives the new quantity, or nothing when the user cancels.
Task<std::optional<qint64>> askQuantity(Surface& opener, qint64 shown, QString helper = {});

} // namespace dizur
