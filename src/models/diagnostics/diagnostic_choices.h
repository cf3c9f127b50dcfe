#pragma once

#include "core/choice.h"

namespace dizur {

// In each, the first is the default.
Choices sessionStatuses();
Choices planStatuses();
Choices stepStatuses();
Choices actionTypes();

} // namespace dizur
