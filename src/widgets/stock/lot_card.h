#pragma once

#include "models/stock/ai_value.h"
#include "models/stock/stock_lot.h"
#include "widgets/kit/layout.h"
#include "widgets/kit/picture.h"

namespace dizur {

inline constexpr int lotThumbnailSize = 74;

/// The frame of an item in a stock list, online or offline. `trailing` moves under the rest when the card is narrow.
PanelView unifiedInventoryLotCard(const View& thumbnail, const View& info, const View& trailing, Action onTap);

/// The lines of such a card: its heading, and a small line behind an icon. An empty line takes no room.
AnyView cardHeading(Text name, const View& tag = {});
AnyView cardLine(Icon glyph, Text line, Color color = Tone::OnSurfaceVariant);

/// What the card of a lot shows and does.
struct LotCard {
    /// Give a function, in a list whose items are lot ids: the card then outlives a reload, and with it the keyboard
    /// focus and a press on plus or minus that is under way.
    Value<StockLot> lot;
    Value<std::optional<AiValue>> aiValue = {};
    Value<PictureSource> thumbnail = {};
    Action onOpen = {};
    /// With −1 or 1.
    Handler<qint64> onAdjust = {};
    Action onSetQuantity = {};
    /// Leave it empty in local mode, which has no datasheets.
    Action onDatasheets = {};
    Action onPurchase = {};
};

PanelView lotCard(const LotCard& shown);

} // namespace dizur
