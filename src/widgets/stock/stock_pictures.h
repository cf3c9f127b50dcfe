#pragma once

#include "models/registers/register_item.h"
#include "models/stock/stock_lot.h"
#include "services/account/app_settings.h"
#include "widgets/kit/picture.h"

// The server's thumbnails, for stockThumbnail(). Each gives no picture in local mode, or when the item has none.
namespace dizur {

PictureSource lotThumbnail(const AppSettings& settings, const StockLot& lot);
PictureSource registerItemThumbnail(const AppSettings& settings, RegisterKind kind, const RegisterItem& item);
PictureSource projectThumbnail(const AppSettings& settings, Id project, std::optional<Id> image);

/// Any one of a lot's pictures, as its thumbnail or whole.
PictureSource lotPicture(const AppSettings& settings, Id lot, Id image, bool asThumbnail);
PictureSource registerItemPicture(const AppSettings& settings, RegisterKind kind, Id item, Id image, bool asThumbnail);

} // namespace dizur
