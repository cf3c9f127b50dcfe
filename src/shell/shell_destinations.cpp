/*
 * Opens the screens and builds the embedded parts that are asked for by a value instead of by
 * their class. A request is a variant: std::visit picks the overload of Opener or Embedder for its
 * type, and a new alternative without an overload does not compile. Every opened destination ends
 * in one bool, which the helpers unanswered(), answered() and saved() make from whatever the
 * screen or export returns.
 */
#include "shell/shell_destinations.h"

#include "screens/archive/inventory_combined_import_screen.h"
#include "screens/bom/bom_screen.h"
#include "screens/diagnostics/diagnostic_workspace_screen.h"
#include "screens/intake/bulk_inventory_screen.h"
#include "screens/media/video_storage_screen.h"
#include "screens/offline/offline_inventory_browser.h"
#include "screens/offline/offline_storage_screen.h"
#include "screens/pcb/pcb_workspace_screen.h"
#include "screens/printing/three_d_project_detail_screen.h"
#include "screens/projects/project_detail_screen.h"
#include "screens/registers/register_screen.h"
#include "screens/review/duplicate_maintenance_screen.h"
#include "screens/review/inventory_identity_correction_screen.h"
#include "screens/review/inventory_identity_history_screen.h"
#include "screens/review/inventory_identity_review_screen.h"
#include "screens/stock/lot/component_detail_screen.h"
#include "services/archive/inventory_export_coordinator.h"
#include "services/archive/inventory_full_archive_export.h"
#include "widgets/review/inventory_datasheet_dialog.h"

namespace dizur {
namespace {

/// For a screen that gives no answer.
template <class T>
Task<bool> unanswered(Task<T> visit)
{
    // Still waits for the visit to end, and then drops its result.
    co_await visit;
    co_return false;
}

/// Leaving the screen without an answer counts as no.
Task<bool> answered(Task<std::optional<bool>> visit)
{
    co_return (co_await visit).value_or(false);
}

/// For an export, which the user may cancel.
template <class T, class OnSaved>
Task<bool> saved(Task<std::optional<T>> saving, OnSaved onSaved)
{
    // The task and the callback are parameters by value, so the coroutine keeps them until the
    // export ends, even if the request has gone by then.
    const std::optional<T> result = co_await saving;
    // An empty result means cancelled: onSaved stays uncalled and the answer is false.
    if (result)
        onSaved(*result);
    co_return result.has_value();
}

// Has one overload for each kind of destination. It holds references alone, so it must not outlive
// the call that made it.
struct Opener {
    Surface& from;
    const AppSettings& settings;

    Task<bool> operator()(const to::Lot& page) const
    {
        return answered(from.open<ComponentDetailScreen>(settings, StockLot(page.lot), page.offline));
    }

    Task<bool> operator()(const to::IdentityReview&) const
    {
        return unanswered(from.open<InventoryIdentityReviewScreen>(settings));
    }

    Task<bool> operator()(const to::IdentityCorrection& of) const
    {
        return answered(from.open<InventoryIdentityCorrectionScreen>(
            CorrectionOperations::ofLot(settings, of.lotId, of.componentId)));
    }

    Task<bool> operator()(const to::IdentityHistory& of) const
    {
        return answered(
            from.open<InventoryIdentityHistoryScreen>(HistoryOperations::ofLot(settings, of.lotId, of.componentId)));
    }

    Task<bool> operator()(const to::Duplicates&) const
    {
        return unanswered(from.open<DuplicateMaintenanceScreen>(settings));
    }
    Task<bool> operator()(const to::Register& list) const
    {
        // Two steps lead from the key to the register: first the section, then its kind. An
        // unknown key, or a section without a register kind, makes value() throw, so the sender
        // must name a section that has one.
        const RegisterKind kind = registerKindOf(sectionFromKey(list.section).value()).value();
        return unanswered(from.open<RegisterScreen>(settings, kind, list.query));
    }

    // Unlike the route "/identify/bulk", this leaves out stayOpen, and the screen's answer becomes
    // the caller's.
    Task<bool> operator()(const to::BulkIntake&) const { return answered(from.open<BulkInventoryScreen>(settings)); }

    Task<bool> operator()(const to::Datasheets& of) const
    {
        return unanswered(from.open<InventoryDatasheetDialog>(
            ApiService(settings), settings.workshopId(), of.lotId, of.name, of.datasheetUrl));
    }

    Task<bool> operator()(const to::Project& target) const
    {
        return unanswered(from.open<ProjectDetailScreen>(settings, Project(target.project)));
    }

    Task<bool> operator()(const to::ThreeDProject& target) const
    {
        return unanswered(from.open<ThreeDProjectDetailScreen>(settings, target.projectId));
    }
    Task<bool> operator()(const to::Bom& bom) const
    {
        // The project's id goes along, where the route "/bom" passes the settings alone.
        return unanswered(from.open<BomScreen>(settings, bom.projectId));
    }

    Task<bool> operator()(const to::CombinedImport&) const
    {
        return unanswered(from.open<InventoryCombinedImportScreen>(settings));
    }

    Task<bool> operator()(const to::ArchiveExport& request) const
    {
        const InventoryFullArchiveExport archive(settings);
        return saved(archive.exportOnline(ApiService(settings), request.includePrivate), request.onSaved);
    }

    Task<bool> operator()(const to::OfflineExport& request) const
    {
        // Needs no ApiService, unlike the online export above.
        return saved(InventoryExportCoordinator(settings).exportOffline(), request.onSaved);
    }

    Task<bool> operator()(const to::OfflineStorage&) const
    {
        return unanswered(from.open<OfflineStorageScreen>(settings));
    }

    Task<bool> operator()(const to::VideoStorage&) const { return unanswered(from.open<VideoStorageScreen>(settings)); }
};

// Returns each part as a view at once, with no answer to wait for.
struct Embedder {
    const AppSettings& settings;

    // Empty in two cases: in local mode, and in server mode while the part is used offline. The
    // workspaces therefore get !settings.isServer() as well: if that is false and there is no
    // service, a server is set up but not in use at the moment.
    std::optional<ApiService> apiUnless(bool offline) const
    {
        return settings.isServer() && !offline ? std::optional(ApiService(settings)) : std::nullopt;
    }

    View operator()(const part::OfflineStock& stock) const
    {
        // Starts at the overview, with the query and the retry callback of whatever embeds it.
        return make<OfflineInventoryBrowser>(settings, u"overview"_s, stock.onRetryOnline, stock.query);
    }

    View operator()(const part::PcbWorkspace& part) const
    {
        return make<PcbWorkspaceScreen>(
            part.project["id"].asInt(), apiUnless(part.offline), PcbHost{.withoutServer = !settings.isServer()});
    }

    View operator()(const part::DiagnosticWorkspace& part) const
    {
        return make<DiagnosticWorkspaceScreen>(
            part.project["id"].asInt(), apiUnless(part.offline), !settings.isServer());
    }
};

} // namespace

Task<bool> ShellDestinations::open(Surface& opener, AppSettings settings, Destination destination)
{
    return std::visit(Opener{opener, settings}, destination);
}

View ShellDestinations::embed(const AppSettings& settings, const Embedded& part)
{
    return std::visit(Embedder{settings}, part);
}

} // namespace dizur
