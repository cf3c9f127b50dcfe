#include "shell/routes.h"

#include "screens/documents/document_library_screen.h"
#include "shell/workshop_overview.h"

namespace dizur {

Page* pageFor(
    [[maybe_unused]] const QString& route, [[maybe_unused]] const QString& arguments, const RouteContext& context)
{
    const AppSettings& settings = context.settings;

    // Stock

    // Intake

    // Documents
    if (route == u"/documents")
        return new DocumentLibraryScreen(settings);

    // Component lists and kits

    // Projects

    // 3D printing

    // Learning and settings

    return new WorkshopOverview(settings, context.open);
}

} // namespace dizur
