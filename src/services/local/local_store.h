#pragma once

#include "services/local/workshop_store.h"

namespace dizur {

/// The data of a local profile, in the shapes that the server gives. It has no state of its own.
class LocalStore final : public WorkshopStore {
public:
    Task<QList<Location>> listLocations() const override;
    Task<Location> createLocation(QString name, QString kind, std::optional<Id> parentId) const override;
    Task<Location> updateLocation(Id id, LocationChange change) const override;
    Task<> deleteLocation(Id id) const override;

    Task<QList<StockLot>> listInventory() const override;
    /// The lots and the locations as listed, read on the calling thread, which waits for the database: a worker's.
    static QList<StockLot> readInventory();
    static QList<Location> readLocations();
    Task<std::optional<StockLot>> getInventory(Id id) const override;
    Task<StockLot> addInventory(
        LotFields fields, qint64 quantity, std::optional<QString> imagePath = {}) const override;
    Task<StockLot> updateInventory(Id id, LotFields fields, Json expectedInventory = {},
        std::optional<QList<Id>> confirmedSharedLotIds = {}) const override;
    Task<StockLot> adjustInventory(
        Id id, qint64 delta, std::optional<Id> projectId = {}, std::optional<QString> purpose = {}) const override;
    Task<> deleteInventory(Id id) const override;

    Task<QList<RegisterItem>> listTools() const override;
    Task<RegisterItem> createTool(ToolFields fields) const override;
    Task<RegisterItem> updateTool(Id id, ToolFields fields) const override;
    Task<> deleteTool(Id id) const override;

    Task<QList<RegisterItem>> listConsumables() const override;
    Task<RegisterItem> createConsumable(SupplyFields fields) const override;
    Task<RegisterItem> updateConsumable(Id id, SupplyFields fields) const override;
    Task<RegisterItem> adjustConsumable(Id id, double delta) const override;
    Task<> deleteConsumable(Id id) const override;

    Task<QList<Project>> listProjects() const override;
    Task<Project> createProject(NewProject project) const override;
    Task<JsonList> listProjectImages(Id projectId) const override;
    Task<Json> addProjectImage(Id projectId, ProjectImageUpload image) const override;
};

} // namespace dizur
