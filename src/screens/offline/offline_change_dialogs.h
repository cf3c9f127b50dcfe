#pragma once

#include "screens/offline/offline_browser_model.h"
#include "widgets/kit/surface.h"

// Each asks for a change to a lot, queues it, reloads the model and tells the outcome in a snack bar.
namespace dizur {

Task<> withdrawOffline(Surface& browser, OfflineBrowserModel& model, OfflineStockRow lot);
Task<> depositOffline(Surface& browser, OfflineBrowserModel& model, OfflineStockRow lot);

} // namespace dizur
