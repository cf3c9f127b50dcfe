#pragma once

#include "models/stock/stock_lot.h"
#include "widgets/kit/view.h"

namespace dizur {

class ApiService;

/// The row "AI-värde" of a lot on the server: shows, corrects and dismisses the value that was read from its marking.
/// It starts afresh when the lot's id or its component changes, and never changes the lot itself.
AnyView inventoryAiValueCard(const ApiService& api, Value<StockLot> lot);

} // namespace dizur
