/*
 * Records withdrawals and deposits offline, sends them to the sample server and checks the limits,
 * states and counts that follow. A row starts as pending, becomes acknowledged on a valid receipt
 * and goes to review on a 409; pending and review both count as open. A sent row still changes the
 * shown stock until the copy is known to hold it. Some tests rewrite the database file or let a
 * second program in at a commit, so they depend on its table and file names.
 */
#include "small_stock.h"

#include "core/database.h"
#include "core/lists.h"
#include "services/account/settings_service.h"
#include "support/crash_test.h"

namespace dizur {
namespace {

using Outbox = OfflineStockTest;
using Result = InventoryOutboxSyncResult;

const QString withdrawalRoute = "POST /api/offline-inventory/withdrawal";

// Opens the file that the withdrawal outbox itself uses, so a test can add rows or take the schema
// back without passing the outbox's own checks.
Database& withdrawalFile()
{
    return Database::open(applicationSupportPath("dizur_inventory_outbox_v1.db"), {});
}

TEST_F(Outbox, AWithdrawalIsLimitedByOpenWithdrawalsAndNotRaisedByDeposits)
{
    withdrawals().record(change(3));
    deposits().record(change(10), "purchase");
    // The open withdrawal leaves 5 − 3 = 2. The deposit of 10 adds nothing, since the server has
    // not accepted it yet.
    EXPECT_EQ(errorOf([&] { withdrawals().record(change(3)); }).message(),
        "Uttaget är större än preliminärt tillgängligt antal.");

    OfflineChange unnamed = change(2);
    unnamed.itemName = " ";
    // 199 letters and a space make 200 characters, which pass and are stored trimmed. The quantity
    // of 2 takes exactly what is left.
    unnamed.purpose = QString(199, 'x') + ' ';
    withdrawals().record(unnamed, 4);
    const QueuedChange stored = withdrawals().openEntries().last();
    EXPECT_EQ(stored.itemName(), "Lagerpost 1");
    EXPECT_EQ(stored["purpose_text"], QString(199, 'x'));

    // Rows belong to the user who recorded them, so another user sees none of them.
    settings.userId = 8;
    EXPECT_TRUE(withdrawals().entries({}).isEmpty());
}

TEST_F(Outbox, RefusesValuesOutOfRange)
{
    OfflineChange wordy = change(1);
    wordy.purpose = QString(200, 'x') + ' ';
    // As a deposit, 100 001 fails on its range alone, because deposits are not bound by the copy's
    // 5. The wordy purpose is 201 characters with its space.
    for (const OfflineChange& bad : {change(0), change(100'001), wordy}) {
        EXPECT_EQ(errorOf([&] { withdrawals().record(bad); }).kind(), Error::Kind::Argument);
        EXPECT_EQ(errorOf([&] { deposits().record(bad, "other"); }).kind(), Error::Kind::Argument);
    }
    EXPECT_EQ(errorOf([&] { withdrawals().record(change(1), 0); }).kind(), Error::Kind::Argument);
    EXPECT_EQ(errorOf([&] { deposits().record(change(1), "gift"); }).kind(), Error::Kind::Argument);
    settings.mode = StorageMode::Local;
    EXPECT_EQ(errorOf([&] { withdrawals().record(change(1)); }).message(), "Offlineuttag kräver ett serverkonto.");
    // A refused change must leave no row behind, or it would be sent later.
    EXPECT_EQ(withdrawals().openCount() + deposits().openCount(), 0);
}

TEST_F(Outbox, ARefusalGoesToReviewAndAnyOtherFailureStopsTheRun)
{
    for (int row = 0; row < 4; ++row)
        withdrawals().record(change(1), 9);
    server.once(withdrawalRoute, ServerAnswer::error(409, "Posten har ändrats"));
    server.once(withdrawalRoute, ServerAnswer::error(500, QString(1000, 'e')));
    // Both texts are cut at 400 characters: "Motstånd: " takes 10 and leaves 390, and "Bad state:
    // " below takes 11 and leaves 389.
    EXPECT_EQ(await(withdrawals().sync(api)), (Result{0, 1, 1, "Motstånd: " + QString(390, 'e')}));

    const auto rows = withdrawals().openEntries();
    EXPECT_EQ(mapped(rows, &QueuedChange::state), (QStringList{"review", "pending", "pending", "pending"}));
    EXPECT_EQ(rows[0].lastError(), "Posten har ändrats");
    EXPECT_EQ(rows[1].lastError(), "Bad state: " + QString(389, 'e'));
    // The run ended at the row before this one, so it was never tried.
    EXPECT_EQ(rows[2]["attempts"], 0);

    // The row in review is not sent again by itself, so three go through and one stays open.
    EXPECT_EQ(await(withdrawals().sync(api)), (Result{3, 0, 0}));
    EXPECT_EQ(withdrawals().openCount(), 1);
    EXPECT_EQ(server.last().json["project_id"], 9);
    // The lot is down to 2 by now and the row was recorded at 5, so the identity must not depend
    // on the quantity.
    EXPECT_EQ(server.last().json["expected_inventory"], offlineInventoryIdentity(lot()));
    const QueuedChange retried = withdrawals().entries({})[1];
    EXPECT_EQ(retried["attempts"], 2);
    // 5 − 1 = 4: the refused row took nothing from the lot.
    EXPECT_EQ(retried["server_remaining"], 4);
    EXPECT_FALSE(retried.lastError());
}

TEST_F(Outbox, AWithdrawalThatTheServerCarriedOutLimitsNoOtherOnceTheCopyHoldsIt)
{
    withdrawals().record(change(2));
    // The server carries the withdrawal out, but the program is sent on to a receipt that cannot
    // be fetched. The row stays pending while the lot has gone from 5 to 3.
    server.replaceNextAnswer(
        withdrawalRoute, ServerAnswer::error(303).withHeader("Location", server.url().toUtf8() + "/api/booked/1"));
    server.once("GET /api/booked/1", ServerAnswer::error(404, "Kvittot finns inte."));
    EXPECT_EQ(await(withdrawals().sync(api)).failed, 1);
    ASSERT_EQ(lot()["quantity"], 3);

    OfflineChange rest = change(3);
    // A copy of 3 already holds the first withdrawal. Counting that row again would leave 3 − 2 =
    // 1 and wrongly refuse these 3.
    rest.snapshotQuantity = 3;
    withdrawals().record(rest);
    rest.quantity = 1;
    EXPECT_EQ(
        errorOf([&] { withdrawals().record(rest); }).message(), "Uttaget är större än preliminärt tillgängligt antal.")
        << "the new withdrawal is not booked";
    EXPECT_EQ(mapped(withdrawals().openEntries(), &QueuedChange::state), (QStringList{"pending", "pending"}));
}

TEST_F(Outbox, AReceiptThatDoesNotMatchLeavesTheRowPending)
{
    deposits().record(change(1), "returned");
    // A valid receipt, where 0 is allowed because a lot may be empty. Each fault below replaces
    // one field, and one wrong field must be enough to refuse it.
    const Json receipt = R"({"inventory_transaction_id": 1, "resulting_quantity": 0, "status": "applied",
                             "operation": "deposit"})"_json.with(
        "client_id", deposits().openEntries().first().clientId());
    for (const Json& fault : R"([{"client_id": "other"}, {"inventory_transaction_id": 0}, {"resulting_quantity": -1},
             {"resulting_quantity": null}, {"status": "queued"}, {"operation": null}])"_json.objects()) {
        server.on("POST /api/offline-inventory/*", Json(receipt).merge(fault));
        EXPECT_EQ(await(deposits().sync(api)),
            (Result{0, 0, 1, "Motstånd: Serversvaret saknar giltigt kvitto för påfyllningen."}))
            << fault.encode();
    }
    EXPECT_EQ(deposits().openEntries().first().lastError(),
        "Bad state: Serversvaret saknar giltigt kvitto för påfyllningen.");
    // The same row is still there after the six refusals and goes through on the first valid
    // receipt.
    server.on("POST /api/offline-inventory/*", receipt);
    EXPECT_EQ(await(deposits().sync(api)), (Result{1, 0, 0}));
}

TEST_F(Outbox, SendsInTheOrderOfRecordingWhateverTheClockSays)
{
    for (const char* purpose : {"1", "2", "3"}) {
        OfflineChange numbered = change(1);
        numbered.purpose = purpose;
        withdrawals().record(numbered);
        // Each row is stamped an hour before the one recorded ahead of it, so sorting by time
        // would give 3, 2, 1.
        sandbox.clock.set(nowUtc() - 1h);
    }
    const auto purposes = [](const QList<QueuedChange>& rows) {
        return mapped(rows, [](const QueuedChange& row) { return row["purpose_text"].text(); });
    };
    EXPECT_EQ(purposes(withdrawals().openEntries()), (QStringList{"1", "2", "3"}));
    await(withdrawals().sync(api));
    EXPECT_EQ(mapped(server.requests(), [](const ServerRequest& r) { return r.json["purpose_text"].text(); }),
        (QStringList{"1", "2", "3"}));
}

TEST_F(Outbox, LongHistoryHidesNothingThatStillCounts)
{
    withdrawals().record(change(1));
    withdrawals().record(change(2));
    server.once(withdrawalRoute, ServerAnswer::error(409));
    // Taken before the run, so it stands for a copy that lacks the booking about to be made.
    const CopyReach before{.syncedAt = nowUtc(), .lastWithdrawal = withdrawals().lastBooking()};
    await(withdrawals().sync(api));
    // These 5100 closed rows have no booking number and an old updated_at, so they must not count
    // as changes to the copy.
    withdrawalFile().executeScript(R"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5100)
        INSERT INTO inventory_withdrawal_outbox (client_id, scope, owner_id, lot_id, item_name, quantity,
            original_snapshot_quantity, purpose_text, state, created_at, updated_at)
        SELECT i, (SELECT scope FROM inventory_withdrawal_outbox), 7, 1, 'Gammal', 1, 5, '', 'acknowledged',
            '2025-03-10T00:00:00.000Z', '2025-03-01T00:00:00.000Z' FROM n)");

    const auto rows = withdrawals().entries(before);
    // The history is cut short: 5002 of 5102 rows come back. The two that matter are among them, 1
    // in review and 2 booked after the copy, which gives 3.
    EXPECT_EQ(rows.size(), 5002);
    EXPECT_EQ(countedChanges(rows, {}, before).value(1).withdrawn, 3);
    EXPECT_TRUE(withdrawals().hasReceiptsAfter(before));
    // A copy that reaches the last booking has nothing left to fetch.
    EXPECT_FALSE(withdrawals().hasReceiptsAfter({.lastWithdrawal = withdrawals().lastBooking()}));
}

TEST_F(Outbox, BookingsFromBeforeTheyWereNumberedAreJudgedByTime)
{
    withdrawals().record(change(2));
    const Timestamp beforeBooking = nowUtc();
    await(withdrawals().sync(api));
    const Timestamp afterBooking = nowUtc();
    // Takes the file back to version 2, so that the booking of 2 loses its number and the file is
    // upgraded at its next use.
    withdrawalFile().executeScript(
        "ALTER TABLE inventory_withdrawal_outbox DROP COLUMN booking_number; PRAGMA user_version = 2");
    sandbox.restart();

    sandbox.clock.set(beforeBooking - 1h); // set back, and the next booking is still known to be new
    withdrawals().record(change(1));
    await(withdrawals().sync(api));
    struct Case {
        CopyReach copy;
        qint64 withdrawn;
    };
    // The old booking of 2 has no number and the new one of 1 has number 1. The first copy lacks
    // both, 2 + 1 = 3. The next two hold the old one by time but not the new one, whatever the
    // clock said. The last reaches number 1 and so holds what came before it too, despite its
    // earlier time.
    for (const auto& [copy, withdrawn] : {
             Case{{.syncedAt = beforeBooking}, 3}, // a copy without the numbers
             Case{{.syncedAt = afterBooking}, 1},
             Case{{.syncedAt = afterBooking, .lastWithdrawal = 0}, 1}, // the numbers began after it
             Case{{.syncedAt = beforeBooking, .lastWithdrawal = 1}, 0},
         }) {
        const auto counted = countedChanges(withdrawals().entries(copy), {}, copy).value(1).withdrawn;
        EXPECT_EQ(counted, withdrawn) << (copy.lastWithdrawal ? *copy.lastWithdrawal : -1);
        EXPECT_EQ(withdrawals().hasReceiptsAfter(copy), withdrawn > 0);
    }
}

TEST_F(Outbox, AFileOfTheFirstVersionIsUpgradedAndItsRowsAreSentWithoutIdentity)
{
    withdrawals().record(change(2));
    // Without this column the recorded row has lost its identity, as a row from version 1 would
    // have.
    withdrawalFile().executeScript(
        "ALTER TABLE inventory_withdrawal_outbox DROP COLUMN expected_inventory_json; PRAGMA user_version = 1");
    sandbox.restart();

    withdrawals().record(change(1));
    EXPECT_EQ(await(withdrawals().sync(api)), (Result{2, 0, 0}));
    // The identity cannot be made up afterwards, so the old row is sent without it, while the row
    // recorded after the upgrade has one.
    EXPECT_FALSE(server.requests().first().json.has("expected_inventory"));
    EXPECT_TRUE(server.last().json.has("expected_inventory"));
}

/// This program withdraws `quantity` of the lot of 5, and a second program withdraws as much while this one is about to
/// store its row. Gives the second's refusal, empty when it stored its row too.
QString withdrawTwiceAtOnce(qint64 quantity, qint64 expectedRows)
{
    // Loads the settings itself, so that the same function works in either program.
    const auto withdraw = [quantity] {
        OfflineInventoryOutbox(SettingsService::load()).record({Json::object(), "Motstånd", 1, {}, quantity, 5});
    };
    OtherProgram other(withdraw);
    SmallStock stock;
    EXPECT_EQ(stock.withdrawals().openCount(), 0); // the file is made before the race
    // Lets the second program in at the first matching commit and at no later one.
    bool started = false;
    const DiskObserver meanwhile([&](DiskStep step, const QString& path) {
        if (step == DiskStep::Commit && path.contains("inventory_outbox") && !std::exchange(started, true))
            other.runUntilEndedOrBlocked(stock.sandbox);
    });
    withdraw();
    // The second program may have had to wait for this one, so its outcome is read after this
    // withdrawal is done.
    const QString refusal = other.result();
    EXPECT_EQ(stock.withdrawals().openCount(), expectedRows);
    return refusal;
}

TEST(OutboxRace, TwoProgramsCannotBothWithdrawWhatOnlyOneFits)
{
    // 3 + 3 = 6 is more than the 5 in stock. The second program must see the first row when it
    // checks, or both would fit.
    EXPECT_EQ(withdrawTwiceAtOnce(3, 1), "Uttaget är större än preliminärt tillgängligt antal.");
}

TEST(OutboxRace, TwoProgramsThatBothFitTakeTurns)
{
    // 2 + 2 = 4 fits within 5, so having to wait must not turn into a refusal.
    EXPECT_EQ(withdrawTwiceAtOnce(2, 2), "");
}

TEST(OutboxRace, ARowBookedByAnotherProgramMeanwhileStaysBooked)
{
    OtherProgram other([] {
        const AppSettings settings = SettingsService::load();
        EXPECT_EQ(await(OfflineInventoryOutbox(settings).sync(ApiService(settings))), (Result{1, 0, 0}));
    });
    SmallStock stock;
    stock.withdrawals().record(stock.change(2));
    stock.server.once(withdrawalRoute, ServerAnswer::error(409, "Posten har ändrats"));
    bool started = false;
    // Installed after the row is recorded, so the first commit it sees belongs to the run below.
    // The 409 is used up by then, and the other program's request is booked.
    const DiskObserver meanwhile([&](DiskStep step, const QString& path) {
        // This program is about to put the row in review, and the other books it first.
        if (step == DiskStep::Commit && path.contains("inventory_outbox") && !std::exchange(started, true))
            other.runUntilEndedOrBlocked(stock.sandbox);
    });
    // The run still reports the refusal it received, although the row does not end up in review.
    EXPECT_EQ(await(stock.withdrawals().sync(stock.api)), (Result{0, 1, 0}));
    EXPECT_EQ(other.result(), "");

    const QueuedChange row = stock.withdrawals().entries({}).value(0);
    // The late refusal must not overwrite the booking. A row back in review would look open
    // although the lot has already gone from 5 to 3.
    EXPECT_EQ(row.state(), "acknowledged");
    EXPECT_EQ(row["attempts"], 1);
    EXPECT_FALSE(row.lastError());
    EXPECT_EQ(stock.lot()["quantity"], 3);
}

} // namespace
} // namespace dizur
