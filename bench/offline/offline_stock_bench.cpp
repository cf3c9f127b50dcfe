/*
 * Holds offline stock to time and memory budgets: an idle sync tick, a full download, and browsing
 * copies of up to 200,000 lots. The fixture signs in to an empty workshop and switches the offline
 * cache on, so a test only has to store a copy, queue withdrawals or serve lots before it
 * measures. The copy, the queue, the cache and the browser all work from the same settings object.
 */
#include "budget.h"
#include "core/database.h"
#include "driver/ui_test.h"
#include "large_offline_copy.h"
#include "large_stock.h"
#include "sample/sample_workshop.h"
#include "screens/offline/offline_inventory_browser.h"
#include "services/offline/offline_inventory_sync.h"
#include "services/offline/snapshot_files.h"
#include "services/offline/stock_outbox.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

class OfflineStockBench : public UiTest {
protected:
    OfflineStockBench() { cache.setEnabled(true); }

    /// Gives the size of the file.
    qint64 storeCopy(int lotCount) { return storeOfflineCopy(settings, lotCount); }

    void fillQueue(int rows, const QString& state)
    {
        // Rows go straight into the outbox database, so the outbox has to create its file and
        // tables first. Ids count from 1 on each call, so fill the queue once per test.
        OfflineInventoryOutbox(settings).openCount(); // creates the file
        // The recursion yields 1 before it tests the limit, so rows = 0 would still insert one
        // row. The zeroblob only adds bulk: 300 bytes in hex make 600 characters in each row.
        const QString sql = uR"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
            INSERT INTO inventory_withdrawal_outbox (client_id, scope, owner_id, lot_id, item_name, quantity,
                original_snapshot_quantity, expected_inventory_json, purpose_text, state, created_at, updated_at)
            SELECT i, ?2, 7, i, 'Motstånd', 1, 5, hex(zeroblob(300)), '', ?3, ?4, ?4 FROM n)"_s;
        Database::open(applicationSupportPath("dizur_inventory_outbox_v1.db"), {})
            .execute(sql, {rows, settings.accountScope(), state, "2025-03-01T00:00:00.000Z"});
    }

    /// Each lot has two images.
    void serve(int lotCount, Id firstImage)
    {
        const LargeStock stock(lotCount);
        workshop.on("GET /api/workshops/*/inventory", Json::arrayOf(stock.lots));
        // The wildcard gives every lot the same two image ids. The download test still expects 2 *
        // lotCount images, so they count once per lot.
        workshop.on("GET /api/inventory/*/images",
            Json::array({Json::object({{"id", firstImage}}), Json::object({{"id", firstImage + 1}})}));
        workshop.on("GET /api/inventory/*/images/*/file", ServerAnswer::bytes(samplePng()));
        workshop.on("GET /api/workshops/*/library/*/*", Json::object());
    }

    void openBrowser()
    {
        showView(make<OfflineInventoryBrowser>(settings, u"overview"_s, Action()));
        settle();
    }

    double slowestKey()
    {
        // Empties the field first, so that only the keys of this query are timed, against the
        // whole list.
        type("Sök i lagret", "");
        return slowestKeyOf("4,7 k 0805");
    }

    // The order of these three matters: settings come from signing in to the workshop, and the
    // cache is built from settings.
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    AppSettings settings = workshop.signIn();
    OfflineInventoryCache cache{settings};
};

TEST_F(OfflineStockBench, IdleTick)
{
    // Makes sure that the copy really is above 30 MB, or the tick's budget would say nothing about
    // large copies.
    ASSERT_GT(storeCopy(30'000), 30'000'000);
    fillQueue(1000, "acknowledged");
    const auto tick = [&] {
        // Expecting no snapshot shows that the tick stayed idle. One that fetched stock would
        // measure a download instead.
        EXPECT_FALSE(
            await(OfflineInventorySync::sync(settings, ApiService(settings), {.onlyWhenAcknowledged = true})).snapshot);
    };
    budget("An idle tick with a copy of 30 MB", millisecondsOf(tick, 21), 5);
}

TEST_F(OfflineStockBench, DownloadIsLinear)
{
    double stall = 0;
    const auto timeFor = [&](int lotCount, Id firstImage) {
        serve(lotCount, firstImage);
        const auto download = [&] {
            auto task = cache.prepare(ApiService(settings), allStockSections());
            while (!eventually([&] { return task.isDone(); })) {
            } // a slow disk needs longer than one wait allows
            EXPECT_EQ(await(std::move(task)).imagesDownloaded, 2 * lotCount);
        };
        // Each run overwrites stall, so the value checked at the end is that of the last and
        // larger download.
        return millisecondsOf([&] { stall = longestStallOf(download); });
    };
    // Ten times the lots should take about 10 times as long, and 12 leaves some room; quadratic
    // growth would come near 100. The second run starts at image id 3, so it cannot reuse images 1
    // and 2 of the first.
    const double tenth = timeFor(500, 1);
    budget("Downloading 5,000 lots with 10,000 images, against a tenth", timeFor(5000, 3) / tenth, 12, "times");
    budget("Longest stall during that download", stall, 16);
}

TEST_F(OfflineStockBench, Browsing)
{
    fillQueue(10'000, "pending");
    storeCopy(20'000);
    showView(text(u"The window and its fonts come first."_s));
    see(containing("window"));
    budget("Longest stall while opening 20,000 lots offline", longestStallOf([&] { openBrowser(); }), 25);
    budget("A scrolled frame of the offline browser",
        scrolledFrameTime(ancestorOf<Scroller>(see("Registrera uttag offline"))), 16);
    budget("Key to painted result among 20,000 lots and 10,000 queued changes", slowestKey(), 16);
    budget("Memory with them open", residentMiB(), 300, "MiB");

    storeCopy(100'000);
    openBrowser();
    budget("Key to painted result among 100,000 lots", slowestKey(), 6 * 16);
}

TEST_F(OfflineStockBench, ACopyOf200000LotsStaysWithinAFrame)
{
    fillQueue(10'000, "pending");
    storeCopy(200'000);
    showView(text(u"The window and its fonts come first."_s));
    see(containing("window"));
    budget("Longest stall while opening 200,000 lots offline", longestStallOf([&] { openBrowser(); }), 16);
    type("Sök i lagret", "");
    settle();
    double key = 0;
    // Every letter settles before the next one is pressed, so the result is the worst of four
    // separate keys, each with its own search.
    for (const QChar letter : u"0805"_s)
        key = std::max(key, longestStallOf([&] { press(QKeySequence(letter)), settle(); }));
    budget("Longest stall of a key of a query typed among them", key, 16);
    const double locations = longestStallOf([&] {
        click("Lagerplatser");
        settle();
    });
    budget("Longest stall while their places are shown", locations, 16);
}

} // namespace
} // namespace dizur
