#pragma once

#include <optional>

namespace dizur {

/// Whether the server answered the running shell's latest health check: nothing before the first, and outside server
/// mode. A screen that tells the server's state follows it, so that it never contradicts the sidebar. UI thread only.
std::optional<bool> serverReachable();
void setServerReachable(std::optional<bool> reachable);

} // namespace dizur
