#pragma once

namespace dizur {

/// Whether the user has asked the desktop for dark windows.
bool systemPrefersDark();

} // namespace dizur
