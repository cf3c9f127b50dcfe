#pragma once

#include "services/account/app_settings.h"
#include "widgets/kit/view.h"

namespace dizur {

/// The version. In server mode it looks for a newer one, and installs that if the user agrees.
View versionCard(const AppSettings& settings);

} // namespace dizur
