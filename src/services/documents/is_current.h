#pragma once

#include <functional>

namespace dizur {

/// Whether the screen and the account that started an operation still want it. It is asked after every wait, and an
/// operation that is no longer wanted ends quietly.
using IsCurrent = std::function<bool()>;

} // namespace dizur
