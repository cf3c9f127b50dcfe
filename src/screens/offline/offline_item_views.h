#pragma once

#include "models/offline/offline_stock.h"
#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

// How one row of the offline copy looks: the parts of its card, and its dialog.
namespace dizur {

View offlineThumbnail(const AppSettings& settings, const OfflineStock& stock, const OfflineStockRow& row);
View offlineRowInfo(const OfflineStockRow& row);
View offlineQuantity(const OfflineStockRow& row);

/// Every field and picture of a tool, a consumable or a material.
Task<> showOfflineItem(
    Surface& opener, const AppSettings& settings, const OfflineStock& stock, const OfflineStockRow& row);

} // namespace dizur
