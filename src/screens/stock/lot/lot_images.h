#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

class LotModel;

/// The server's pictures of the lot, those of the offline copy, or the one picture of a local lot.
View lotImages(Surface& page, const LotModel& model);

/// Takes a photo or picks a file, and uploads it.
Task<> addLotImage(Surface& page, LotModel& model);

} // namespace dizur
