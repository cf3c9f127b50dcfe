/*
 * Queues withdrawals and deposits made offline in a database table of their own kind and sends
 * them to the server in the order they were recorded. Both kinds share this code and differ by a
 * constant description with the table, the extra columns, the request and the receipt rules. A row
 * starts as pending and becomes acknowledged or goes to review, while other errors leave it
 * pending for the next run. Rows that the server has carried out also get a rising booking number,
 * which is compared with the one noted in a stock copy to tell whether the copy may lack the
 * change.
 */
#include "services/offline/stock_outbox.h"

#include "core/database.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "services/api/api_service.h"

namespace dizur {

// What sets one queue apart from the other. An outbox keeps only a pointer to it, so a description
// must outlive every outbox made from it.
struct StockOutbox::Description {
    QString file;
    QString table;
    QString index;
    /// The columns between `expected_inventory_json` and `state`.
    QString ownColumns;
    StockQueue queue;
    Task<Json> (*submit)(const ApiService& api, const QueuedChange& row);
    /// What a receipt must name as its operation; empty when that is not checked.
    QString receiptOperation;
    QString badReceipt;
    // Belongs to the description and not to an outbox, so all outboxes of one kind in the program
    // share it. It is mutable because the descriptions are constants.
    mutable BusyFlag syncing = {};
};

namespace {

// With 250 pending rows, one run sends at most 200 and leaves the other 50 for the next.
constexpr int rowsPerSync = 200;
constexpr int historyLimit = 5000;
constexpr qsizetype maxErrorLength = 400;

// The order of recording. A clock that is set back would put a later change first by its time. Rows are never
// deleted, so a new row's rowid is above every other.
const QString recordedOrder = u"rowid"_s;

// Cuts the fraction and all after it, so that 10:20:30.75 becomes 10:20:30. Rounding down makes
// the comparison in maybeLacking() include rows from earlier in the same second.
QString wholeSecondText(std::optional<Timestamp> time)
{
    return time ? time->toUtc().iso().section(u'.', 0, 0) : u""_s;
}

// Rows from before the identity column existed have null there, which is passed on as null and not
// parsed.
OfflineBooking bookingOf(const QueuedChange& row)
{
    const Json& identity = row["expected_inventory_json"];
    return {.clientId = row.clientId(),
        .lotId = row["lot_id"].asInt(),
        .quantity = row["quantity"].asInt(),
        .expectedInventory = identity.isNull() ? Json() : Json::parseText(identity.asString()).asObject(),
        .purpose = row["purpose_text"].asString()};
}

// This is no coroutine: the booking is built from the row at once, and the API's own task is
// handed back.
Task<Json> submitWithdrawal(const ApiService& api, const QueuedChange& row)
{
    return api.offline().submitOfflineInventoryWithdrawal(bookingOf(row), row["project_id"].optInt());
}

Task<Json> submitDeposit(const ApiService& api, const QueuedChange& row)
{
    return api.offline().submitOfflineInventoryDeposit(bookingOf(row), row["reason_code"].asString());
}

const StockOutbox::Description withdrawals{
    .file = u"dizur_inventory_outbox_v1.db"_s,
    .table = u"inventory_withdrawal_outbox"_s,
    .index = u"inventory_outbox_scope_idx"_s,
    .ownColumns = u"purpose_text TEXT NOT NULL, project_id INTEGER"_s,
    .queue = StockQueue::Withdrawals,
    .submit = submitWithdrawal,
    .receiptOperation = {},
    .badReceipt = u"Serversvaret saknar giltigt, matchande transaktionskvitto."_s,
};

const StockOutbox::Description deposits{
    .file = u"dizur_inventory_deposit_outbox_v1.db"_s,
    .table = u"inventory_deposit_outbox"_s,
    .index = u"deposit_outbox_scope_idx"_s,
    .ownColumns = u"reason_code TEXT NOT NULL, purpose_text TEXT NOT NULL"_s,
    .queue = StockQueue::Deposits,
    .submit = submitDeposit,
    .receiptOperation = u"deposit"_s,
    .badReceipt = u"Serversvaret saknar giltigt kvitto för påfyllningen."_s,
};

// The text primary key leaves the table its separate rowid, which the order of recording relies
// on. `booking_number` stays null until the server has carried out the change. A column added here
// must also be added in the upgrade in database(), or existing files will lack it.
void createTable(Database& database, const StockOutbox::Description& queue)
{
    database.executeScript(uR"(
        CREATE TABLE %1 (
            client_id TEXT PRIMARY KEY,
            scope TEXT NOT NULL,
            owner_id INTEGER NOT NULL,
            lot_id INTEGER NOT NULL,
            item_name TEXT NOT NULL,
            quantity INTEGER NOT NULL CHECK (quantity > 0),
            original_snapshot_quantity INTEGER NOT NULL,
            expected_inventory_json TEXT,
            %2,
            state TEXT NOT NULL DEFAULT 'pending',
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL,
            attempts INTEGER NOT NULL DEFAULT 0,
            last_error TEXT,
            server_remaining INTEGER,
            transaction_id INTEGER,
            booking_number INTEGER);
        CREATE INDEX %3 ON %1 (scope, state, created_at))"_s.arg(queue.table, queue.ownColumns, queue.index));
}

/// The columns of an acknowledged row. "already_applied" answers a row that is sent again after a lost answer.
Json acknowledgement(const Json& receipt, const QueuedChange& row, const StockOutbox::Description& queue)
{
    // Both are optional, and an empty optional compares as less than any number. A receipt that
    // lacks either field is therefore invalid without a test of its own.
    const auto transactionId = receipt["inventory_transaction_id"].optTruncated();
    const auto remaining = receipt["resulting_quantity"].optTruncated();
    const QString status = receipt["status"].text();
    // The client ID ties the receipt to this row. A remaining quantity of 0 is valid, since a
    // withdrawal may empty the lot, but a transaction ID of 0 is not.
    const bool valid = receipt["client_id"].text() == row.clientId() && transactionId > 0 && remaining >= 0
        && (status == u"applied" || status == u"already_applied")
        && (queue.receiptOperation.isEmpty() || receipt["operation"].text() == queue.receiptOperation);
    // send() catches this like any other error: the row stays pending and the run stops.
    if (!valid)
        throw Error::state(queue.badReceipt);
    return Json::object({{"state", "acknowledged"}, {"transaction_id", transactionId}, {"server_remaining", remaining},
        {"last_error", nullptr}});
}

// Shared by both kinds. The snapshot quantity may be 0, since a deposit can be made to an empty
// lot; record() for withdrawals compares it with the quantity separately.
bool isWithinLimits(const OfflineChange& change)
{
    return change.lotId > 0 && change.quantity >= 1 && change.quantity <= maxQueuedQuantity
        && change.snapshotQuantity >= 0 && change.purpose.size() <= maxQueuedPurposeLength;
}

} // namespace

StockOutbox::StockOutbox(const Description& description, AppSettings settings)
    : m_description(&description), m_settings(std::move(settings))
{
}

bool StockOutbox::hasAccount() const
{
    return m_settings.isServer() && m_settings.userId > 0;
}

QString StockOutbox::scope() const
{
    return m_settings.accountScope();
}

Database& StockOutbox::database() const
{
    const Description& queue = *m_description;
    const auto create = [&](Database& file) { createTable(file, queue); };
    // Looks for the columns and not at the old version number, so a file that already has one of
    // them gets just the other. The name is the part before the space: "booking_number INTEGER"
    // gives "booking_number".
    const auto upgrade = [&](Database& file, int) {
        // Rows booked before there were numbers have none, and are in every copy that knows the numbers.
        for (const QString& column : {u"expected_inventory_json TEXT"_s, u"booking_number INTEGER"_s}) {
            if (!file.hasColumn(queue.table, column.section(u' ', 0, 0)))
                file.executeScript(u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(queue.table, column));
        }
    };
    return Database::open(applicationSupportPath(queue.file), {.version = 3, .create = create, .upgrade = upgrade});
}

// Adds a pending row; the callers have checked the limits. The client ID is made once here and
// follows the row through every attempt, which lets the server recognise a change that is sent
// again.
void StockOutbox::insert(const OfflineChange& change, const Json& ownColumns) const
{
    const QString now = nowUtc().iso();
    Json row = Json::object({{"client_id", newUuid()}, {"scope", scope()}, {"owner_id", m_settings.userId},
        {"lot_id", change.lotId}, {"item_name", orElse(trim(change.itemName), u"Lagerpost "_s + intText(change.lotId))},
        {"quantity", change.quantity}, {"original_snapshot_quantity", change.snapshotQuantity},
        {"expected_inventory_json", change.identity.encode()}, {"purpose_text", trim(change.purpose)},
        {"state", "pending"}, {"created_at", now}, {"updated_at", now}});
    database().insert(m_description->table, row.merge(ownColumns));
}

QList<QueuedChange> StockOutbox::select(const QString& condition, const JsonList& parameters, int limit) const
{
    // The parentheses keep an OR in the condition from reaching rows of other accounts. The scope
    // is the first parameter, so those of the condition must follow in the order of their question
    // marks.
    const QString sql = u"SELECT * FROM %1 WHERE scope = ? AND (%2) ORDER BY %3 LIMIT %4"_s.arg(
        m_description->table, condition, recordedOrder, intText(limit));
    return records<QueuedChange>(database().query(sql, JsonList{scope()} + parameters));
}

// Gives an SQL condition and its parameters for rows that the copy may not hold. If the copy notes
// booking 7, rows numbered 8 and up match, while rows without a number do not, as a comparison
// with null is not true. A copy without a number falls back on its time.
std::pair<QString, JsonList> StockOutbox::maybeLacking(const CopyReach& copy) const
{
    if (const auto last = copy.lastBooking(m_description->queue))
        return {u"booking_number > ?"_s, {*last}};
    // Whole seconds do sort as text. This lets a few rows too many through.
    return {u"(booking_number IS NOT NULL OR updated_at >= ? OR julianday(updated_at) IS NULL)"_s,
        {wholeSecondText(copy.syncedAt)}};
}

// Lists all unfinished rows, those the copy may lack, and the newest of the rest. The first two
// are not bound by the history limit, so an old row that still matters to the copy is not lost
// behind newer ones.
QList<QueuedChange> StockOutbox::entries(const CopyReach& copy) const
{
    const QString newest = u"SELECT rowid FROM %1 WHERE scope = ? ORDER BY %2 DESC LIMIT %3"_s.arg(
        m_description->table, recordedOrder, intText(historyLimit));
    const auto [lacking, parameters] = maybeLacking(copy);
    // The inner query has a scope of its own, and its parameter comes last because its question
    // mark does.
    return select(
        u"state <> 'acknowledged' OR %1 OR rowid IN (%2)"_s.arg(lacking, newest), parameters + JsonList{scope()});
}

QList<QueuedChange> StockOutbox::openEntries() const
{
    return select(u"state <> 'acknowledged'"_s);
}

qint64 StockOutbox::openCount() const
{
    const QString sql = u"SELECT COUNT(*) FROM %1 WHERE scope = ? AND state IN ('pending', 'review')"_s;
    return database().queryValue(sql.arg(m_description->table), {scope()}).asInt();
}

// The query narrows the rows down to those the server has carried out, with or without a receipt,
// and that the copy may lack. It may let too many through, so countsAgainst() has the final word
// on each.
bool StockOutbox::hasReceiptsAfter(const CopyReach& copy) const
{
    const auto [lacking, parameters] = maybeLacking(copy);
    return std::ranges::any_of(
        select(u"(state = 'acknowledged' OR booking_number IS NOT NULL) AND "_s + lacking, parameters),
        [&](const QueuedChange& row) { return row.countsAgainst(copy, m_description->queue); });
}

// Not limited to the account, because recordAttempt() numbers the bookings across the whole table.
// Gives 0 when nothing has been booked.
qint64 StockOutbox::lastBooking() const
{
    return database()
        .queryValue(u"SELECT COALESCE(MAX(booking_number), 0) FROM %1"_s.arg(m_description->table))
        .asInt();
}

Task<InventoryOutboxSyncResult> StockOutbox::sync(const ApiService& api) const
{
    // send() takes the outbox and the API by value, so the task holds its own copies and the
    // caller need not keep either alive.
    return send(*this, api);
}

Task<InventoryOutboxSyncResult> StockOutbox::send(StockOutbox outbox, ApiService api)
{
    const Description& queue = *outbox.m_description;
    InventoryOutboxSyncResult result;
    // A run that is already going on gives the same empty result as an empty queue. Nothing is
    // awaited between this test and the hold below, so a second run on the same thread cannot slip
    // in between.
    if (queue.syncing || !outbox.m_settings.isServer() || !outbox.m_settings.userId)
        co_return result;
    const auto hold = queue.syncing.hold();

    // Read once, so changes recorded while the run is going on wait for the next one.
    const QList<QueuedChange> pending = outbox.select(u"state = 'pending'"_s, {}, rowsPerSync);
    for (const QueuedChange& row : pending) {
        Json outcome;
        bool booked = false;
        try {
            outcome = acknowledgement(co_await queue.submit(api, row), row, queue);
            booked = true;
            ++result.acknowledged;
        } catch (const OfflineInventoryReviewRequired& refusal) {
            // Takes the row out of the pending ones, so later runs do not send it again. The loop
            // goes on with the next row.
            outcome = Json::object({{"state", "review"}, {"last_error", refusal.message()}});
            ++result.review;
        } catch (const Error& error) {
            // Has no state, so the row stays pending and only its error text changes.
            outcome = Json::object({{"last_error", truncate(error.text(), maxErrorLength)}});
            // Booked, though without its receipt: the row waits for it, and the next run asks again under the same
            // client id, which the server knows. It is never in review, for the server has refused nothing.
            booked = error.isCarriedOut();
            // The first such error ends the run after its attempt is recorded. Later rows are not
            // sent ahead of the failed one, and a run has at most one failure.
            result.failed = 1;
            result.stoppedAt = truncate(row.itemName() + u": "_s + error.message(), maxErrorLength);
        }
        outbox.recordAttempt(row, outcome, booked);
        if (result.failed > 0)
            break;
    }
    co_return result;
}

// Builds the SET list from the members of the outcome, with the values as parameters. A booked row
// without a number gets the highest in the table plus one, so 8 after 7, while a row that already
// has 5 keeps 5.
void StockOutbox::recordAttempt(const QueuedChange& row, const Json& outcome, bool booked) const
{
    const Json values = outcome.with("updated_at", nowUtc().iso()).with("attempts", row["attempts"].asInt() + 1);
    QStringList assignments;
    JsonList parameters;
    for (const auto& [column, value] : values.members()) {
        assignments.append(column + u" = ?"_s);
        parameters.append(value);
    }
    // Numbered at the answer, not at the request: a copy whose rows were read in between may lack the change. One
    // statement, so that two programs on one queue never give two bookings one number. A change that the server said
    // it carried out keeps the number of that answer when its receipt comes: a copy read in between holds it.
    if (booked)
        assignments.append(
            u"booking_number = COALESCE(booking_number, (SELECT COALESCE(MAX(booking_number), 0) + 1 FROM %1))"_s.arg(
                m_description->table));
    // The test for pending means that a row which another program has settled in the meantime is
    // left as it is, and this outcome is dropped.
    const QString sql = u"UPDATE %1 SET %2 WHERE scope = ? AND client_id = ? AND state = 'pending'"_s.arg(
        m_description->table, assignments.join(u", "_s));
    database().execute(sql, parameters + JsonList{scope(), row.clientId()});
}

OfflineInventoryOutbox::OfflineInventoryOutbox(const AppSettings& settings) : StockOutbox(withdrawals, settings) {}

// A project is optional, but if one is given its ID must be positive.
void OfflineInventoryOutbox::record(const OfflineChange& change, std::optional<Id> projectId) const
{
    if (!hasAccount())
        throw Error::state(u"Offlineuttag kräver ett serverkonto."_s);
    if (!isWithinLimits(change) || (projectId && *projectId < 1))
        throw Error::argument(u"Kontrollera antal och projekt-ID för uttaget."_s);

    // Covers both the sum and the insert, so that the check and the new row belong together. The
    // row is kept only once commit() is reached.
    Database::Transaction transaction(database());
    // A change that the server has booked is in a copy read since, and is not taken off it again, receipt or not.
    const QString sql = u"SELECT COALESCE(SUM(quantity), 0) FROM %1 WHERE scope = ? AND lot_id = ? AND state IN "
                        "('pending', 'review') AND booking_number IS NULL"_s;
    // Rows in review still hold their quantity, since they may yet be settled. Queued deposits are
    // not added to what is available.
    const qint64 queued = database().queryValue(sql.arg(withdrawals.table), {scope(), change.lotId}).asInt();
    // With 10 in the copy and 7 queued, a withdrawal of 3 passes and one of 4 is refused.
    if (change.snapshotQuantity - queued < change.quantity)
        throw Error::state(u"Uttaget är större än preliminärt tillgängligt antal."_s);
    insert(change, Json::object({{"project_id", projectId}}));
    transaction.commit();
}

OfflineInventoryDepositOutbox::OfflineInventoryDepositOutbox(const AppSettings& settings)
    : StockOutbox(deposits, settings)
{
}

// Needs no transaction, unlike a withdrawal: nothing is compared with what is already queued, and
// a single row is inserted.
void OfflineInventoryDepositOutbox::record(const OfflineChange& change, const QString& reasonCode) const
{
    if (!hasAccount())
        throw Error::state(u"Offlinepåfyllning kräver ett serverkonto."_s);
    // The reason must be one of those in depositReasons(), so an unknown code is refused here and
    // does not wait in the queue for the server to see it.
    const bool knownReason = hasChoice(depositReasons(), reasonCode);
    if (!isWithinLimits(change) || !knownReason)
        throw Error::argument(u"Kontrollera antal och orsak för påfyllningen."_s);
    insert(change, Json::object({{"reason_code", reasonCode}}));
}

} // namespace dizur
