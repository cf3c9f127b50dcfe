/*
 * Declares the calls for three registers that share one result type, RegisterItem. Consumables and
 * materials also share their input type and have an adjust call, which tools lack. The picture
 * calls are common to the registers and take a RegisterKind beside the item's id.
 */
#pragma once

#include "models/registers/register_fields.h"
#include "models/registers/register_item.h"
#include "services/api/api_request.h"

namespace dizur {

/// Tools, consumables and materials, and their pictures.
class RegistersApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    // Listing and creating take the workshop's id, while updating and deleting take the tool's
    // own. Both are plain `Id` values, so the compiler does not catch a mix-up.
    Task<QList<RegisterItem>> listTools(Id workshop) const;
    Task<RegisterItem> createTool(Id workshop, const ToolFields& fields) const;
    Task<RegisterItem> updateTool(Id tool, const ToolFields& fields) const;
    Task<> deleteTool(Id tool) const;

    Task<QList<RegisterItem>> listConsumables(Id workshop) const;
    Task<RegisterItem> createConsumable(Id workshop, const SupplyFields& fields) const;
    Task<RegisterItem> updateConsumable(Id consumable, const SupplyFields& fields) const;
    Task<> deleteConsumable(Id consumable) const;
    // The delta is added to the balance, so a negative one lowers it.
    Task<RegisterItem> adjustConsumable(Id consumable, double delta) const;

    Task<QList<RegisterItem>> listMaterials(Id workshop) const;
    Task<RegisterItem> createMaterial(Id workshop, const SupplyFields& fields) const;
    Task<RegisterItem> updateMaterial(Id material, const SupplyFields& fields) const;
    Task<> deleteMaterial(Id material) const;
    Task<RegisterItem> adjustMaterial(Id material, double delta) const;

    Task<JsonList> listWorkshopItemImages(RegisterKind kind, Id item) const;
    /// With `atMost`, a longer picture comes cut past it (ApiRequest::successAtMost()), for the caller to refuse by its
    /// size.
    Task<QByteArray> workshopItemImageBytes(RegisterKind kind, Id item, Id image, bool thumbnail = false,
        std::optional<qint64> atMost = std::nullopt) const;
    Task<> uploadWorkshopItemImage(RegisterKind kind, Id item, const QString& path) const;
    // Takes a kind but no item id, so the picture need not belong to a registered item.
    Task<Json> identifyWorkshopItem(RegisterKind kind, const QString& path, const QString& sessionId) const;
};

} // namespace dizur
