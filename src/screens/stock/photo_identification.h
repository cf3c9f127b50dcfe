#pragma once

#include "core/json.h"
#include "services/account/app_settings.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// One to six photos of a component, from the camera or from files; none when the user gives up.
Task<QStringList> pickAiPhotos(Surface& opener);

/// Waits behind a progress dialog for what the server's AI makes of the photos. Nothing when the user stops waiting,
/// or after a failure, which has then been shown.
Task<std::optional<Json>> identifyFromPhotos(Surface& opener, const AppSettings& settings, const QStringList& photos);

} // namespace dizur
