#pragma once

#include "models/kits/kit_comparison.h"
#include "widgets/kit/surface.h"

namespace dizur {

class StockPhotos;

/// A row of the component list: green for enough, orange for too few or none, grey before any comparison.
View requirementTile(const ComparedPart& compared, Action showCandidates);

/// The lots that may serve the part, with their pictures.
Task<> showStockDetails(Surface& opener, ComparedPart compared, std::shared_ptr<StockPhotos> photos, bool isServer);

} // namespace dizur
