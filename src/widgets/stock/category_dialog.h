#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

/// Asks for the name of a new category, and gives it trimmed and not empty. A name that one of `existing` has in
/// other letter case is given as that one is written, so that no category is made twice.
Task<std::optional<QString>> askCategoryName(Surface& opener, QString title, QString hint, QStringList existing);

} // namespace dizur
