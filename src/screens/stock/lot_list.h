#pragma once

#include "screens/stock/stock_context.h"
#include "widgets/kit/scrolling.h"

namespace dizur {

/// The widest that a stock view grows, and its padding, which leaves room for the floating button.
inline constexpr int stockContentWidth = 1080;
inline const Insets stockPadding{16, 16, 16, 88};

/// A lot's card with all its actions. It follows the lot through reloads.
View inventoryCard(StockContext stock, LotKey key);

ListView lotList(StockContext stock, Callback<LotKeys()> lots, const View& empty);

} // namespace dizur
