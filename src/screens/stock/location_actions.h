#pragma once

#include "screens/stock/stock_context.h"

// Each operation asks the user first, and then changes the locations through the model.
namespace dizur {

Icon locationIcon(const QString& kind);

/// With no parent, a storage place at the top level.
Task<> createLocation(StockContext stock, std::optional<Id> parentId = {});
Task<> renameLocation(StockContext stock, Location location);
/// Asks where to.
Task<> moveLocationDialog(StockContext stock, Location location);
/// With no parent, to the top level.
Task<> moveLocation(StockContext stock, Location location, std::optional<Id> newParentId);
Task<> deleteLocation(StockContext stock, Location location);

} // namespace dizur
