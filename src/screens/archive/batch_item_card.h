#pragma once

#include "services/archive/combined_import.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// One lot of the batch in review, with its picture and a box for each proposal.
View batchItemCard(Surface& page, CombinedImport& model, const AppSettings& settings, const ReviewRow& entry);

} // namespace dizur
