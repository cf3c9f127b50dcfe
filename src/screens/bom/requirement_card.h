/*
 * Declares the card of one checked BOM line and the cost text shared with the summary.
 */
#pragma once

#include "models/bom/bom_check.h"
#include "widgets/kit/view.h"

namespace dizur {

class BomModel;

View requirementCard(const RequirementStock& stock, BomModel& model);

/// "12,50 kr"
QString bomCostText(double kronor);

} // namespace dizur
