#pragma once

#include "services/api/api_service.h"

namespace dizur {

/// The operations that both storage modes offer, so that a screen need not know which is in use.
/// A task that an operation gives does not need the store to stay alive.
///
///     const QList<StockLot> lots = co_await WorkshopStore::of(settings)->listInventory();
class WorkshopStore {
public:
    /// The account's workshop on the server in server mode, and otherwise the local file.
    static std::shared_ptr<const WorkshopStore> of(const AppSettings& settings);

    virtual ~WorkshopStore() = default;

    virtual Task<QList<Location>> listLocations() const = 0;
    virtual Task<Location> createLocation(QString name, QString kind, std::optional<Id> parentId) const = 0;
    virtual Task<Location> updateLocation(Id id, LocationChange change) const = 0;
    virtual Task<> deleteLocation(Id id) const = 0;

    virtual Task<QList<StockLot>> listInventory() const = 0;
    /// The lot as stored at this moment; nothing when it is gone.
    virtual Task<std::optional<StockLot>> getInventory(Id id) const = 0;
    /// Only a local lot keeps `imagePath`; the server's pictures are uploaded afterwards.
    virtual Task<StockLot> addInventory(
        LotFields fields, qint64 quantity, std::optional<QString> imagePath = {}) const = 0;
    /// Only the server checks `expectedInventory`, the lot's identity snapshot from before the edit.
    virtual Task<StockLot> updateInventory(Id id, LotFields fields, Json expectedInventory = {},
        std::optional<QList<Id>> confirmedSharedLotIds = {}) const = 0;
    /// Only the server records the project and the purpose.
    virtual Task<StockLot> adjustInventory(
        Id id, qint64 delta, std::optional<Id> projectId = {}, std::optional<QString> purpose = {}) const = 0;
    virtual Task<> deleteInventory(Id id) const = 0;

    virtual Task<QList<RegisterItem>> listTools() const = 0;
    virtual Task<RegisterItem> createTool(ToolFields fields) const = 0;
    virtual Task<RegisterItem> updateTool(Id id, ToolFields fields) const = 0;
    virtual Task<> deleteTool(Id id) const = 0;

    virtual Task<QList<RegisterItem>> listConsumables() const = 0;
    virtual Task<RegisterItem> createConsumable(SupplyFields fields) const = 0;
    virtual Task<RegisterItem> updateConsumable(Id id, SupplyFields fields) const = 0;
    virtual Task<RegisterItem> adjustConsumable(Id id, double delta) const = 0;
    virtual Task<> deleteConsumable(Id id) const = 0;

    virtual Task<QList<Project>> listProjects() const = 0;
    /// Only the server keeps the goal.
    virtual Task<Project> createProject(NewProject project) const = 0;
    virtual Task<JsonList> listProjectImages(Id projectId) const = 0;
    /// Gives the new image's record. A local project keeps only a copy of the file and the caption.
    virtual Task<Json> addProjectImage(Id projectId, ProjectImageUpload image) const = 0;
};

} // namespace dizur
