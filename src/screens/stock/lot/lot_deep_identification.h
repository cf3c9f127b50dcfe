#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

class LotModel;

/// Names the cost, runs the analysis and shows its result. The lot changes only if the user then accepts that.
Task<> identifyLotDeeply(Surface& page, LotModel& model);

} // namespace dizur
