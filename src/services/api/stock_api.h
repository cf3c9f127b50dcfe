#pragma once

#include "models/stock/location.h"
#include "models/stock/lot_fields.h"
#include "models/stock/stock_lot.h"
#include "services/api/api_request.h"

namespace dizur {

/// Lots, locations, pictures, datasheets and AI identification.
class StockApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<QList<StockLot>> listInventory(Id workshop) const;
    Task<StockLot> addInventory(Id workshop, const LotFields& fields, qint64 quantity) const;
    /// `expectedInventory` is the lot's identity snapshot from before the edit.
    Task<StockLot> updateInventory(Id lot, const LotFields& fields, const Json& expectedInventory,
        const std::optional<QList<Id>>& confirmedSharedLotIds = {}) const;
    Task<StockLot> adjustInventory(
        Id lot, qint64 delta, std::optional<Id> project = {}, const std::optional<QString>& purpose = {}) const;
    Task<> deleteInventory(Id lot) const;

    Task<QList<Location>> listLocations(Id workshop) const;
    Task<Location> createLocation(
        Id workshop, const QString& name, const QString& kind, std::optional<Id> parent) const;
    Task<Location> updateLocation(Id location, const LocationChange& change) const;
    Task<> deleteLocation(Id location) const;

    Task<JsonList> listInventoryImages(Id lot) const;
    /// With `atMost`, a longer picture comes cut past it (ApiRequest::successAtMost()), for the caller to refuse by its
    /// size.
    Task<QByteArray> inventoryImageBytes(
        Id lot, Id image, bool thumbnail = false, std::optional<qint64> atMost = std::nullopt) const;
    Task<Json> uploadInventoryImage(Id lot, const QString& path) const;
    Task<QByteArray> findImageThumbnailBytes(const QString& find, Id image) const;

    Task<JsonList> listInventoryDatasheets(Id lot) const;
    /// With `atMost`, a longer PDF comes cut past it, as a picture does.
    Task<QByteArray> inventoryDatasheetBytes(Id lot, Id datasheet, std::optional<qint64> atMost = std::nullopt) const;
    Task<Json> fetchInventoryDatasheet(Id lot) const;

    Task<Json> deepIdentifyInventory(Id lot, const QString& sessionId, bool allowWeb) const;
    /// Sends the first four pictures.
    Task<Json> parseInventoryList(QStringList paths) const;
    Task<Json> identifyComponent(const QString& path) const;
    /// Sends the first six pictures.
    Task<Json> identifyComponentMulti(QStringList paths) const;
};

} // namespace dizur
