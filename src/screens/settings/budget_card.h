#pragma once

#include "services/account/app_settings.h"
#include "widgets/kit/view.h"

namespace dizur {

/// What the AI has cost this month and its limits, which an administrator can change. For server mode.
View budgetCard(const AppSettings& settings);

} // namespace dizur
