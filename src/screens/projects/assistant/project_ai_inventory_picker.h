#pragma once

#include "models/projects/project_ai_inventory.h"
#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// Lets the user mark items in the offline copy of the stock, starting from those of `initial` that it still holds.
/// Nothing when cancelled. Throws when there is no copy to choose from.
Task<std::optional<ProjectAiInventorySelection>> pickAiInventory(
    Surface& opener, AppSettings settings, ProjectAiInventoryItems initial);

} // namespace dizur
