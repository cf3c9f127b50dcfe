#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

/// Asks for the name of a new category, and gives it trimmed and not empty.
Task<std::optional<QString>> askCategoryName(Surface& opener, QString title, QString hint);

} // namespace dizur
