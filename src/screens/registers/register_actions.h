#pragma once

#include "screens/registers/register_model.h"
#include "widgets/kit/surface.h"

// What the user can do with an item, from the list or from its page. Each reloads the register after a change.
namespace dizur {

/// Adds an item when none is given.
Task<> editItem(Surface& opener, RegisterModel& model, std::optional<RegisterItem> item = {});
/// Asks first. Tells whether it is gone.
Task<bool> deleteItem(Surface& opener, RegisterModel& model, RegisterItem item);
/// From the camera or a file, to the server.
Task<> addItemImage(Surface& opener, RegisterModel& model, Id item);

} // namespace dizur
