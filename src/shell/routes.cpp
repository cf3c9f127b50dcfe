/*
 * Turns a route name into a newly made page by trying the known names in order, and falls back to
 * the workshop overview. Stock routes are tried first and come back wrapped in a gate, which gets
 * a function that builds the real page instead of the page itself. The context supplies the
 * settings, and the callbacks that some pages need to open another route or to reload.
 */
#include "shell/routes.h"

#include "models/stock/stock_section.h"
#include "screens/bom/bom_screen.h"
#include "screens/documents/document_library_screen.h"
#include "screens/intake/bulk_inventory_screen.h"
#include "screens/intake/second_hand_inbox_screen.h"
#include "screens/kits/building_projects_screen.h"
#include "screens/learning/dummies_screen.h"
#include "screens/learning/resistor_calculator.h"
#include "screens/offline/offline_inventory_gate.h"
#include "screens/printing/three_d_model_library_screen.h"
#include "screens/printing/three_d_projects_screen.h"
#include "screens/projects/projects_screen.h"
#include "screens/registers/register_screen.h"
#include "screens/settings/app_settings_screen.h"
#include "screens/stock/global_search_screen.h"
#include "screens/stock/inventory_screen.h"
#include "shell/workshop_overview.h"

namespace dizur {
namespace {

/// What stands behind the gate of "/stock/" and `section`.
Page* onlineStockPage(const QString& section, const RouteContext& context)
{
    // Copies the callback alone, so it stays valid after this function returns. The key "tools"
    // opens "/stock/tools", without arguments.
    const auto openSection = [open = context.open](const QString& key) { open(u"/stock/"_s + key, std::nullopt); };
    if (section == u"components")
        return new InventoryScreen(context.settings, {.initialView = section, .onSectionSelected = openSection});
    // Components were taken above. Any other known section must have a register kind, since
    // value() throws without one.
    if (const auto known = sectionFromKey(section))
        return new RegisterScreen(context.settings, registerKindOf(*known).value());
    // Here come "overview" and "locations", the names that gatedStockPage() lets through besides
    // the known sections.
    return new InventoryScreen(context.settings, {.initialView = section});
}

/// Null for any other route.
Page* gatedStockPage(const QString& route, const RouteContext& context)
{
    const QString section = route.section(u'/', -1);
    const bool known = sectionFromKey(section) || section == u"overview" || section == u"locations";
    // The last part alone is not enough: "/stock/a/tools" ends in "tools" too, but differs from
    // the rebuilt "/stock/tools".
    if (!known || route != u"/stock/"_s + section)
        return nullptr;
    // [=] copies the whole context, though it came by reference, so the gate may build the page
    // long after this call.
    return new OfflineInventoryGate(context.settings, section, [=] { return onlineStockPage(section, context); });
}

} // namespace

Page* pageFor(const QString& route, const QString& arguments, const RouteContext& context)
{
    const AppSettings& settings = context.settings;

    // Stock
    if (Page* page = gatedStockPage(route, context))
        return page;
    if (route == u"/identify/component")
        return new InventoryScreen(settings, {.initialView = u"components"_s, .startIdentify = true});
    // The only route that reads the arguments; here they are the text to search for.
    if (route == u"/search")
        return new GlobalSearchScreen(settings, arguments);

    // Intake
    if (route == u"/identify/bulk")
        return new BulkInventoryScreen(settings, /*stayOpen=*/true);
    if (route == u"/inbox")
        return new SecondHandInboxScreen(settings);

    // Documents
    if (route == u"/documents")
        return new DocumentLibraryScreen(settings);

    // Component lists and kits
    if (route == u"/bom" || route == u"/bom/lists")
        return new BomScreen(settings);
    if (route == u"/bom/building-projects")
        return new BuildingProjectsScreen(settings);

    // Projects
    if (route == u"/projects/active" || route == u"/projects/archive")
        return new ProjectsScreen(settings, route == u"/projects/archive");

    // 3D printing
    if (route == u"/3d" || route == u"/3d/projects")
        return new ThreeDProjectsScreen(settings);
    if (route == u"/3d/models")
        return new ThreeDModelLibraryScreen(settings);

    // Learning and settings
    if (route == u"/dummies")
        return new DummiesScreen(settings);
    if (route == u"/dummies/resistor")
        return new DummiesResistorCalculatorScreen;
    if (route == u"/settings")
        return new AppSettingsScreen(settings, context.reload);

    // Also reached by a stock route with an unknown section, for which gatedStockPage() returned
    // null.
    return new WorkshopOverview(settings, context.open);
}

} // namespace dizur
