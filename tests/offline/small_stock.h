#pragma once

#include "core/sha256.h"
#include "models/stock/lot_identity.h"
#include "services/account/settings_service.h"
#include "services/offline/offline_inventory_sync.h"
#include "services/offline/offline_library_storage.h"
#include "services/offline/stock_outbox.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {

/// Workshop 7 with one lot of 5 and one tool, on a server that books each client id once.
struct SmallStock {
    SmallStock()
    {
        sandbox.secureStore.values = {{"auth_access_token", "a1"}, {"auth_refresh_token", "r1"}};
        sandbox.preferences.setAll(
            Json::object({{"dizur_mode", "server"}, {"dizur_server_url", server.url()}, {"dizur_user_id", 7}}));
        settings = SettingsService::load();

        server.on("GET /health", ServerAnswer::ok());
        server.on("GET /api/workshops/7/*", Json::array());
        server.on("GET /api/workshops/7/inventory", [this](const ServerRequest&) { return Json::array({lot}); });
        server.on("GET /api/workshops/7/tools", R"([{"id": 3, "name": "Pincett", "quantity": 2}])"_json);
        server.on("GET /api/workshops/7/inventory/ai-values", Json::array());
        server.on("GET /api/workshops/7/library-snapshot", R"({"owner_id": 7, "items": []})"_json);
        server.on("GET /api/workshops/7/library/components/1", libraryStatus(Json::array()));
        server.on("GET /api/inventory/1/*", Json::array());
        server.on("GET /api/workshop-items/*/*/images", Json::array());
        server.on("POST /api/offline-inventory/*", [this](const ServerRequest& request) { return book(request); });
    }

    Json book(const ServerRequest& request)
    {
        const QString clientId = request.json["client_id"].asString();
        const bool known = booked.contains(clientId);
        if (!known) {
            booked.append(clientId);
            const int sign = request.arguments.first() == "deposit" ? 1 : -1;
            lot.set("quantity", lot["quantity"].asInt() + sign * request.json["quantity"].asInt());
        }
        return Json::object({{"client_id", clientId}, {"inventory_transaction_id", booked.indexOf(clientId) + 1},
            {"resulting_quantity", lot["quantity"]}, {"status", known ? "already_applied" : "applied"},
            {"operation", request.arguments.first()}});
    }

    static Json libraryStatus(const Json& documents)
    {
        const Json identity = R"({"owner_id": 7, "item_id": 1, "section": "components", "component_id": 11,
                                  "source_name": "Motstånd"})"_json;
        return Json::object({{"identity", identity}, {"pdf_status", documents}});
    }

    OfflineChange change(qint64 quantity) const
    {
        return {offlineInventoryIdentity(lot), "Motstånd", 1, {}, quantity, 5};
    }
    OfflineInventoryOutbox withdrawals() const { return OfflineInventoryOutbox(settings); }
    OfflineInventoryDepositOutbox deposits() const { return OfflineInventoryDepositOutbox(settings); }
    OfflineInventoryCache cache() const { return OfflineInventoryCache(settings); }
    OfflineInventorySnapshot copy() const { return await(cache().read()).value(); }
    QString copyPath() const
    {
        return joinPath(OfflineLibraryStorage::mediaDirectoryFor(settings, "inventory"), "snapshot_v1.json");
    }

    InventorySyncResult download(
        const StockSections& sections = allStockSections(), const DownloadOptions& options = {}) const
    {
        cache().setEnabled(true);
        return await(cache().prepare(api, sections, options));
    }

    /// As the shell runs it after a healthy check.
    Task<OfflineInventorySyncResult> tick() const
    {
        return OfflineInventorySync::sync(settings, api, {.onlyWhenAcknowledged = true});
    }

    qint64 preliminaryQuantity() const
    {
        const auto syncedAt = copy().syncedAt();
        const auto counted = countedChanges(withdrawals().entries(syncedAt), deposits().entries(syncedAt), syncedAt);
        return copy().rows(StockSection::Components).first()["quantity"].asInt() + counted.value(1).delta();
    }

    Sandbox sandbox;
    StandInServer server;
    ApiService api{server.url()};
    AppSettings settings;
    Json lot = inventoryReuseSnapshot(R"({"id": 1, "component_id": 11, "name": "Motstånd"})"_json).with("quantity", 5);
    QStringList booked;
};

class OfflineStockTest : public testing::Test, public SmallStock {};

} // namespace dizur
