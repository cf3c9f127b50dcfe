#pragma once

#include "models/stock/stock_lot.h"

namespace dizur {

/// The 25 identifying fields of a lot, unchanged. Sent as `expected_inventory`, it lets the server refuse a change
/// to a lot that has changed since it was read.
Json inventoryReuseSnapshot(const Json& lot);

/// As inventoryReuseSnapshot(), but throws a state error unless the row holds a complete identity.
Json offlineInventoryIdentity(const Json& lot);

/// Whether a row of a list intake is the same stock item as `lot`. An incomplete candidate never is.
bool sameListInventoryIdentity(const Json& candidate, const Json& lot);

/// The one lot that the candidate would join; nothing when there is none or the choice is ambiguous.
std::optional<StockLot> findLikelyDuplicate(const Json& candidate, const QList<StockLot>& lots);

/// Whether a duplicate chosen earlier is still exactly the lot that findLikelyDuplicate() picks.
bool sameListInventoryTarget(const Json& candidate, const Json& chosen, const QList<StockLot>& lots);

} // namespace dizur
