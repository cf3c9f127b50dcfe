/*
 * Chooses the storage for the current settings and implements the server side of it. `ServerStore`
 * hands its operations to the stock, register and project parts of one `ApiService`. Calls that
 * list or create the workshop's records also pass the workshop's id from the settings, while calls
 * on an existing record pass only that record's id.
 */
#include "services/local/workshop_store.h"

#include "services/local/local_store.h"

namespace dizur {
namespace {

// Except for `getInventory`, the operations are plain functions that return the API's task as it
// is. Whatever the task gives or throws therefore reaches the awaiting caller without a step in
// between.
class ServerStore final : public WorkshopStore {
public:
    explicit ServerStore(const AppSettings& settings) : m_settings(settings), m_api(settings) {}

    Task<QList<Location>> listLocations() const override { return m_api.stock().listLocations(workshop()); }
    Task<Location> createLocation(QString name, QString kind, std::optional<Id> parentId) const override
    {
        return m_api.stock().createLocation(workshop(), name, kind, parentId);
    }
    Task<Location> updateLocation(Id id, LocationChange change) const override
    {
        return m_api.stock().updateLocation(id, change);
    }
    Task<> deleteLocation(Id id) const override { return m_api.stock().deleteLocation(id); }

    Task<QList<StockLot>> listInventory() const override { return m_api.stock().listInventory(workshop()); }
    /// The server answers for one lot only as part of the list.
    Task<std::optional<StockLot>> getInventory(Id id) const override
    {
        // Fetches the whole list for one lot, so avoid calling this in a loop over ids. The store
        // is used only to start the listing; after the wait only the list and `id` are read, which
        // keeps the task independent of the store's lifetime.
        for (const StockLot& lot : co_await listInventory()) {
            if (lot.id() == id)
                co_return lot;
        }
        co_return std::nullopt;
    }
    // The image path is left unnamed because nothing here sends it.
    Task<StockLot> addInventory(LotFields fields, qint64 quantity, std::optional<QString>) const override
    {
        return m_api.stock().addInventory(workshop(), fields, quantity);
    }
    // Default arguments follow the static type, so callers through `WorkshopStore` get the
    // defaults declared there although none are repeated here.
    Task<StockLot> updateInventory(
        Id id, LotFields fields, Json expectedInventory, std::optional<QList<Id>> confirmedSharedLotIds) const override
    {
        return m_api.stock().updateInventory(id, fields, expectedInventory, confirmedSharedLotIds);
    }
    Task<StockLot> adjustInventory(
        Id id, qint64 delta, std::optional<Id> projectId, std::optional<QString> purpose) const override
    {
        return m_api.stock().adjustInventory(id, delta, projectId, purpose);
    }
    Task<> deleteInventory(Id id) const override { return m_api.stock().deleteInventory(id); }

    Task<QList<RegisterItem>> listTools() const override { return m_api.registers().listTools(workshop()); }
    Task<RegisterItem> createTool(ToolFields fields) const override
    {
        return m_api.registers().createTool(workshop(), fields);
    }
    Task<RegisterItem> updateTool(Id id, ToolFields fields) const override
    {
        return m_api.registers().updateTool(id, fields);
    }
    Task<> deleteTool(Id id) const override { return m_api.registers().deleteTool(id); }

    Task<QList<RegisterItem>> listConsumables() const override { return m_api.registers().listConsumables(workshop()); }
    Task<RegisterItem> createConsumable(SupplyFields fields) const override
    {
        return m_api.registers().createConsumable(workshop(), fields);
    }
    Task<RegisterItem> updateConsumable(Id id, SupplyFields fields) const override
    {
        return m_api.registers().updateConsumable(id, fields);
    }
    // Takes a fraction such as 0.5, unlike `adjustInventory`, whose delta is a whole number.
    Task<RegisterItem> adjustConsumable(Id id, double delta) const override
    {
        return m_api.registers().adjustConsumable(id, delta);
    }
    Task<> deleteConsumable(Id id) const override { return m_api.registers().deleteConsumable(id); }

    Task<QList<Project>> listProjects() const override { return m_api.projects().listProjects(workshop()); }
    Task<Project> createProject(NewProject project) const override
    {
        return m_api.projects().createProject(workshop(), project);
    }
    Task<JsonList> listProjectImages(Id projectId) const override
    {
        return m_api.projects().listProjectImages(projectId);
    }
    Task<Json> addProjectImage(Id projectId, ProjectImageUpload image) const override
    {
        return m_api.projects().uploadProjectImage(projectId, image);
    }

private:
    Id workshop() const { return m_settings.workshopId(); }

    AppSettings m_settings;
    ApiService m_api;
};

} // namespace

// Builds a new store at each call and caches none, so a change of mode takes effect at the next
// call, while a store already handed out keeps its kind.
std::shared_ptr<const WorkshopStore> WorkshopStore::of(const AppSettings& settings)
{
    if (settings.isServer())
        return std::make_shared<ServerStore>(settings);
    return std::make_shared<LocalStore>();
}

} // namespace dizur
