#pragma once

#include "core/task.h"
#include "models/offline/queued_change.h"
#include "services/account/app_settings.h"

namespace dizur {

class ApiService;
class Database;

struct InventoryOutboxSyncResult {
    int acknowledged = 0;
    int review = 0;
    /// 1 when the run stopped at a row that could not be booked.
    int failed = 0;
    /// Then the row's item and why, as "Motstånd: Upptagen".
    QString stoppedAt;

    bool operator==(const InventoryOutboxSyncResult&) const = default;
};

/// What a withdrawal and a deposit have in common.
struct OfflineChange {
    /// From offlineInventoryIdentity(). The server refuses the change when the lot no longer has it.
    Json identity;
    QString itemName;
    Id lotId = 0;
    QString purpose;
    qint64 quantity = 0;
    /// The lot's quantity in the offline copy.
    qint64 snapshotQuantity = 0;
};

/// An account's queue of stock changes that wait for the server. No row is ever deleted, and a row that has been
/// acknowledged or put in review never changes again. A cheap value; its tasks do not need it to stay alive.
class StockOutbox {
public:
    /// What tells the withdrawal queue from the deposit queue.
    struct Description;

    /// In the order in which they were recorded, whatever the clock said: every open row, every booked row that the
    /// copy may lack, and whatever else is among the newest 5,000.
    QList<QueuedChange> entries(const CopyReach& copy) const;
    /// The rows that are not acknowledged, in the order in which they were recorded.
    QList<QueuedChange> openEntries() const;
    qint64 openCount() const;
    /// Whether a change has been booked that the copy lacks.
    bool hasReceiptsAfter(const CopyReach& copy) const;
    /// The booking number of the last booking of any account; 0 before the first.
    qint64 lastBooking() const;

    /// Books the first 200 pending rows one by one, in the order in which they were recorded. A refused row goes to
    /// review; any other failure leaves its row pending and ends the run, and so does a change that the server carried
    /// out without giving its receipt, which is numbered as booked. Does nothing while this queue is already syncing.
    Task<InventoryOutboxSyncResult> sync(const ApiService& api) const;

protected:
    StockOutbox(const Description& description, AppSettings settings);

    bool hasAccount() const;
    Database& database() const;
    QString scope() const;
    /// `ownColumns` are those that only this queue has.
    void insert(const OfflineChange& change, const Json& ownColumns) const;

private:
    static Task<InventoryOutboxSyncResult> send(StockOutbox outbox, ApiService api);
    QList<QueuedChange> select(const QString& condition, const JsonList& parameters = {}, int limit = -1) const;
    /// Rows that the copy may lack, with their parameters. QueuedChange::countsAgainst() decides.
    std::pair<QString, JsonList> maybeLacking(const CopyReach& copy) const;
    /// `booked` when the server has carried the change out, whether or not its receipt came: the row is numbered then.
    void recordAttempt(const QueuedChange& row, const Json& outcome, bool booked) const;

    const Description* m_description;
    AppSettings m_settings;
};

/// The withdrawals.
class OfflineInventoryOutbox : public StockOutbox {
public:
    explicit OfflineInventoryOutbox(const AppSettings& settings);

    /// Refuses more than the offline copy leaves after the lot's open withdrawals that the server has not booked.
    void record(const OfflineChange& change, std::optional<Id> projectId = {}) const;
};

class OfflineInventoryDepositOutbox : public StockOutbox {
public:
    explicit OfflineInventoryDepositOutbox(const AppSettings& settings);

    /// `reasonCode` is one of depositReasons().
    void record(const OfflineChange& change, const QString& reasonCode) const;
};

} // namespace dizur
