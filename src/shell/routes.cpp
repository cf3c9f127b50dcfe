#include "shell/routes.h"

#include "shell/workshop_overview.h"

namespace dizur {

Page* pageFor(
    [[maybe_unused]] const QString& route, [[maybe_unused]] const QString& arguments, const RouteContext& context)
{
    const AppSettings& settings = context.settings;

    // Stock

    // Intake

    // Documents

    // Component lists and kits

    // Projects

    // 3D printing

    // Learning and settings

    return new WorkshopOverview(settings, context.open);
}

} // namespace dizur
