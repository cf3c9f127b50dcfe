#pragma once

#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Shows a route, with its arguments, in place of every open page.
using OpenRoute = Callback<void(QString, std::optional<QString>)>;

/// What the shell gives its pages.
struct RouteContext {
    AppSettings settings;
    Callback<void()> reload;
    OpenRoute open;
};

/// A new page for the route; the workshop's overview for a name that is not known.
Page* pageFor(const QString& route, const QString& arguments, const RouteContext& context);

} // namespace dizur
