/*
 * Runs the offline stock sync against a test server and checks that a change recorded in a local
 * queue is booked once and counted once in the stock shown. Three figures must agree in the end:
 * the server's lot, the downloaded copy, and the preliminary quantity, which adds to the copy the
 * changes it does not hold yet. The expected numbers fit a lot that starts at 5. A tick books what
 * is queued and then renews the copy, so the tests disturb it around those steps: server down,
 * answer lost, download refused, clock set back, crash.
 */
#include "small_stock.h"

#include "support/crash_test.h"
#include "support/power_cut_disk.h"

namespace dizur {
namespace {

using StockSync = OfflineStockTest;

// The asterisk covers the routes of both queues, withdrawal and deposit.
const QString bookingRoute = "POST /api/offline-inventory/*";
const QString lotsRoute = "GET /api/workshops/7/inventory";

TEST_F(StockSync, AWithdrawalQueuedOfflineIsBookedOnceAndTheCopyIsRenewed)
{
    download();
    server.stop();
    // Recording needs no server: the figure falls at once, 5 - 2 = 3, although the tick after it
    // fails.
    withdrawals().record(change(2));
    EXPECT_EQ(errorOf(tick()).kind(), Error::Kind::Transport);
    EXPECT_EQ(preliminaryQuantity(), 3);

    server.start();
    // The booking reaches the server but its answer is lost, so the sync reports a failure for a
    // change that is booked. The next tick must repeat it under the same client_id; taken as a new
    // booking, it would bring the lot down to 1.
    server.loseNextAnswer(bookingRoute);
    EXPECT_EQ(await(tick()).failed, 1);
    const OfflineInventorySyncResult result = await(tick());
    EXPECT_EQ(result.acknowledged, 1);
    EXPECT_EQ(result.open, 0);
    EXPECT_EQ(lot()["quantity"], 3);
    EXPECT_EQ(copy().rows(StockSection::Components).first()["quantity"], 3);
    EXPECT_EQ(preliminaryQuantity(), 3);
    const auto sent = server.requests(bookingRoute);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].json["client_id"], sent[0].json["client_id"]) << "the server knows the booking by it";

    // Without this, the bookings above would be counted along with the idle tick's single request.
    server.forgetRequests();
    EXPECT_FALSE(await(tick()).snapshot);
    EXPECT_EQ(server.count(), 1) << "an idle tick only checks the server's health";
}

TEST_F(StockSync, AnUnreadableCopyIsRenewedAfterABooking)
{
    download();
    // A lone brace is not complete JSON, so the copy cannot be read. The sync must still book the
    // change, fetch a new copy and keep the unreadable file at the path listed in setAside.
    writeFile(copyPath(), "{");
    withdrawals().record(change(2));
    const OfflineInventorySyncResult result = await(tick());
    EXPECT_EQ(result.acknowledged, 1);
    ASSERT_TRUE(result.snapshot);
    ASSERT_EQ(result.snapshot->setAside.size(), 1);
    EXPECT_EQ(readFile(result.snapshot->setAside[0]), "{");
    EXPECT_EQ(copy().rows(StockSection::Components).first()["quantity"], 3);
}

TEST_F(StockSync, AFailedDownloadIsMadeUpForByTheNextTick)
{
    download();
    withdrawals().record(change(2));
    deposits().record(change(1), "purchase");
    // The bookings go through and the download after them fails. The figure must be 5 - 2 + 1 = 4
    // both before the renewal, when the changes count on top of the old copy, and after it, when
    // the new copy holds them.
    server.once(lotsRoute, ServerAnswer::error(500, "Upptagen"));
    EXPECT_EQ(errorOf(tick()).message(), "Upptagen");
    // The deposit is sent first although the withdrawal was recorded first.
    EXPECT_EQ(server.requests(bookingRoute).first().path(), "/api/offline-inventory/deposit");
    EXPECT_EQ(preliminaryQuantity(), 4);

    EXPECT_TRUE(await(tick()).snapshot);
    EXPECT_EQ(preliminaryQuantity(), 4);
}

TEST_F(StockSync, AChangeBookedDuringADownloadGoesOnCounting)
{
    cache().setEnabled(true);
    withdrawals().record(change(2));
    // The held request keeps the download open, and waitFor makes sure that it is under way before
    // the tick starts. The tick then books the withdrawal but is refused a second download.
    server.hold("GET /api/workshops/7/tools");
    auto running = cache().prepare(api, allStockSections());
    server.waitFor("GET /api/workshops/7/tools");
    EXPECT_EQ(errorOf(tick()).message(), "En lagerhämtning pågår redan.");
    server.release();
    await(std::move(running));

    EXPECT_EQ(lot()["quantity"], 3);
    EXPECT_EQ(preliminaryQuantity(), 3);
}

TEST_F(StockSync, AChangeIsNumberedByItsReceipt)
{
    withdrawals().record(change(2));
    server.hold(bookingRoute);
    auto running = tick();
    server.waitFor(bookingRoute);
    // This is how far a copy made at this moment would reach, with the request sent and no receipt
    // back. The receipt must count as later than that, or such a copy would be taken to hold the
    // change.
    const CopyReach meanwhile{.lastWithdrawal = withdrawals().lastBooking()};
    EXPECT_EQ(errorOf(tick()).message(), "En annan lagersynkronisering pågår.");
    // A second sync of the same queue gives an empty result while the first is running, so the
    // change is not sent twice.
    EXPECT_EQ(await(withdrawals().sync(api)), InventoryOutboxSyncResult());
    server.release();

    EXPECT_FALSE(await(std::move(running)).snapshot);
    EXPECT_TRUE(withdrawals().hasReceiptsAfter(meanwhile));
}

TEST_F(StockSync, AClockSetBackAfterADownloadMisleadsNeitherTheFigureNorTheRenewal)
{
    download();
    // The withdrawal now gets a time an hour before the download. Judged by time it would seem to
    // be in the copy already, and the figure would stay at 5.
    sandbox.clock.set(nowUtc() - 1h);
    withdrawals().record(change(2));
    server.once(lotsRoute, ServerAnswer::error(500, "Upptagen"));
    EXPECT_EQ(errorOf(tick()).message(), "Upptagen");
    EXPECT_EQ(lot()["quantity"], 3);
    EXPECT_EQ(preliminaryQuantity(), 3) << "the booking is not in the copy";

    EXPECT_TRUE(await(tick()).snapshot);
    EXPECT_EQ(copy().rows(StockSection::Components).first()["quantity"], 3);
    EXPECT_EQ(preliminaryQuantity(), 3);
    // The renewal has settled the matter even though the clock is still behind; another tick
    // fetches nothing.
    EXPECT_FALSE(await(tick()).snapshot);
}

TEST_F(StockSync, ABrokenQueueDoesNotStopTheOther)
{
    withdrawals().record(change(2));
    // These bytes are no database, so the deposit queue cannot be opened. The withdrawal is still
    // booked, and the error text begins with the name of the queue that failed.
    writeFile(applicationSupportPath("dizur_inventory_deposit_outbox_v1.db"), QByteArray(4096, 'x'));
    const OfflineInventorySyncResult result = await(tick());
    EXPECT_EQ(result.acknowledged, 1);
    EXPECT_TRUE(result.error.value().startsWith("Påfyllning: "));

    sandbox.restart();
    writeFile(applicationSupportPath("dizur_inventory_outbox_v1.db"), QByteArray(4096, 'x'));
    // With both queues broken the tick itself fails, instead of returning a result that carries an
    // error.
    EXPECT_EQ(errorOf(tick()).message(), "Båda köerna kunde inte behandlas; lokala transaktioner bevaras.");
}

// A 303 says that the server has booked the change; what its address then answers is no refusal of the change. The
// change waits for its receipt, which the server gives again for its client id, and the copy renewed meanwhile, which
// holds it, does not have it taken off a second time.
TEST(StockSyncCarriedOut, AChangeThatTheServerCarriedOutIsNeverShelvedAndCountsOnce)
{
    // The queue's name is also the last part of its route, and booked is the quantity after a
    // change of 2: 5 - 2 = 3 or 5 + 2 = 7.
    struct Case {
        const char* queue;
        ServerAnswer followUp;
        qint64 booked;
    };
    const auto refusal = [](int status) { return ServerAnswer::error(status, "Kvittot finns inte."); };
    for (const Case& each :
        {Case{"withdrawal", refusal(404), 3}, Case{"withdrawal", refusal(409), 3}, Case{"withdrawal", refusal(422), 3},
            Case{"withdrawal", refusal(500), 3}, Case{"withdrawal", ServerAnswer::drop(), 3},
            Case{"deposit", refusal(404), 7}, Case{"deposit", refusal(409), 7}}) {
        SCOPED_TRACE(testing::Message() << each.queue << " then " << each.followUp.status
                                        << (each.followUp.dropped ? " dropped" : ""));
        SmallStock stock;
        stock.download();
        stock.server.stop();
        const bool isDeposit = QString(each.queue) == "deposit";
        if (isDeposit)
            stock.deposits().record(stock.change(2), "purchase");
        else
            stock.withdrawals().record(stock.change(2));
        EXPECT_EQ(stock.preliminaryQuantity(), each.booked);

        stock.server.start();
        const QString route = "POST /api/offline-inventory/" + QString(each.queue);
        // The server still carries out the booking and only its answer is replaced, as the lot
        // shows after the first sync.
        stock.server.replaceNextAnswer(
            route, ServerAnswer::error(303).withHeader("Location", stock.server.url().toUtf8() + "/api/booked/1"));
        stock.server.on("GET /api/booked/1", each.followUp);
        const OfflineInventorySyncResult unclear = await(OfflineInventorySync::sync(stock.settings, stock.api));
        EXPECT_EQ(unclear.review, 0);
        EXPECT_EQ(unclear.failed, 1);
        EXPECT_EQ(unclear.open, 1);
        EXPECT_NE(unbookedNote(unclear), "");
        EXPECT_EQ(stock.lot()["quantity"], each.booked);
        EXPECT_EQ(stock.copy().rows(StockSection::Components).first()["quantity"], each.booked);
        EXPECT_EQ(stock.preliminaryQuantity(), each.booked) << "the copy holds the change already";
        const QList<QueuedChange> open = isDeposit ? stock.deposits().openEntries() : stock.withdrawals().openEntries();
        // A failed assertion here leaves the whole test, so the cases after it would not run.
        ASSERT_EQ(open.size(), 1);
        EXPECT_TRUE(open[0].isPending());

        const OfflineInventorySyncResult later = await(stock.tick());
        EXPECT_EQ(later.acknowledged, 1);
        EXPECT_EQ(later.open, 0);
        // Two requests but one row: the server recognised the repeated client_id.
        EXPECT_EQ(stock.server.table("offline_bookings").rows.size(), 1);
        EXPECT_EQ(stock.lot()["quantity"], each.booked);
        EXPECT_EQ(stock.preliminaryQuantity(), each.booked);
        const auto sent = stock.server.requests(route);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[1].json["client_id"], sent[0].json["client_id"]);
    }
}

/// Whatever the crash left, the next sync books each change once and renews the copy.
void expectBookedOnce(CrashTest::Failure failure)
{
    // The body captures nothing from the round's SmallStock and has to load the settings itself.
    CrashTest crash(
        [] {
            const AppSettings settings = SettingsService::load();
            await(OfflineInventorySync::sync(settings, ApiService(settings)));
        },
        failure);
    // Each round starts from a new stock, so what one crash leaves behind cannot influence the
    // next.
    while (crash.hasStepsLeft()) {
        SmallStock stock;
        stock.download();
        stock.deposits().record(stock.change(4), "purchase");
        stock.withdrawals().record(stock.change(2));
        crash.run(stock.sandbox);
        // 5 + 4 - 2 = 7 must show straight after the crash, before another sync, whether the
        // changes are still queued, booked without a new copy, or already in the copy.
        EXPECT_EQ(stock.preliminaryQuantity(), 7);

        EXPECT_EQ(await(stock.tick()).open, 0);
        EXPECT_EQ(stock.lot()["quantity"], 7);
        EXPECT_EQ(stock.copy().rows(StockSection::Components).first()["quantity"], 7);
        EXPECT_EQ(stock.preliminaryQuantity(), 7);
        EXPECT_EQ(listFolder(parentPath(stock.copyPath())).size(), 1) << "an unfinished copy was left behind";
    }
}

TEST(StockSyncCrash, EachChangeIsBookedOnceAndTheCopyStaysWhole)
{
    expectBookedOnce(CrashTest::Failure::Kill);
}

TEST(StockSyncCrash, APowerCutLosesNoReceiptAndNoCopy)
{
    if (!PowerCutDisk::isAvailable())
        GTEST_SKIP() << "The disk cannot tell files apart here.";
    expectBookedOnce(CrashTest::Failure::PowerCut);
}

} // namespace
} // namespace dizur
