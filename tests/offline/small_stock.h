/*
 * Gives a test a signed-in user, a sample server and access to the offline copy and both outboxes,
 * so that it can record, send and download. The cache and the outboxes are built from the settings
 * on each call, so a changed setting applies from the next call on. A test normally downloads
 * before it reads the copy.
 */
#pragma once

#include "core/sha256.h"
#include "models/stock/lot_identity.h"
#include "sample/sample_stock.h"
#include "services/account/settings_service.h"
#include "services/offline/offline_inventory_sync.h"
#include "services/offline/offline_library_storage.h"
#include "services/offline/stock_outbox.h"
#include "support/sandbox.h"

namespace dizur {

/// A workshop with one lot of 5 and one tool.
struct SmallStock {
    SmallStock()
    {
        sample::addLot(server, R"({"id": 1, "component_id": 11, "name": "Motstånd", "quantity": 5})"_json);
        server.table("tools").add(R"({"id": 3, "name": "Pincett", "quantity": 2})"_json);
    }

    Json lot() { return sample::lot(server, 1); }

    static Json libraryStatus(const Json& documents)
    {
        const Json identity = R"({"owner_id": 7, "item_id": 1, "section": "components", "component_id": 11,
                                  "source_name": "Motstånd"})"_json;
        return Json::object({{"identity", identity}, {"pdf_status", documents}});
    }

    // The last 5 is the quantity the copy is taken to show. It does not follow the lot, so a test
    // in which the lot has changed sets snapshotQuantity itself.
    OfflineChange change(qint64 quantity) { return {offlineInventoryIdentity(lot()), "Motstånd", 1, {}, quantity, 5}; }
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
        // Preparing a copy is refused until offline stock is switched on.
        cache().setEnabled(true);
        return await(cache().prepare(api, sections, options));
    }

    /// As the shell runs it after a healthy check.
    Task<OfflineInventorySyncResult> tick() const
    {
        return OfflineInventorySync::sync(settings, api, {.onlyWhenAcknowledged = true});
    }

    // Adds the changes that the copy does not hold yet to the quantity it shows: a copy of 5 with
    // an open withdrawal of 2 gives 3. The reach keeps a booking that is already in the copy from
    // being counted twice.
    qint64 preliminaryQuantity() const
    {
        const CopyReach reach = copy().reach();
        const auto counted = countedChanges(withdrawals().entries(reach), deposits().entries(reach), reach);
        return copy().rows(StockSection::Components).first()["quantity"].asInt() + counted.value(1).delta();
    }

    // Members are built in this order. The api needs the server's address and the settings need
    // its sign-in, so the server must stand before both.
    Sandbox sandbox;
    SampleWorkshop server{SampleWorkshop::Content::Empty};
    ApiService api{server.url()};
    AppSettings settings = server.signIn();
};

class OfflineStockTest : public testing::Test, public SmallStock {};

} // namespace dizur
