#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

class LotModel;

/// Minus, the quantity and plus. Offline, minus and plus close `page` and leave the rest to the offline browser.
View lotQuantityControl(Route& page, LotModel& model);

} // namespace dizur
