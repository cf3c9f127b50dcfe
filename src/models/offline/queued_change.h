#pragma once

#include "core/choice.h"
#include "core/json.h"
#include "core/timestamp.h"

#include <QHash>

namespace dizur {

enum class StockQueue { Withdrawals, Deposits };

/// How far an offline copy reaches into the queues: it holds what was booked before its rows were read.
struct CopyReach {
    /// When the rows were read. It decides only for a copy, or a booking, from before bookings were numbered: a clock
    /// that is set back would make a later booking look older than the copy.
    std::optional<Timestamp> syncedAt;
    /// The booking number of each queue's last booking then. None for a copy from before bookings were numbered, or
    /// when the queue could not be read.
    std::optional<qint64> lastWithdrawal;
    std::optional<qint64> lastDeposit;

    std::optional<qint64> lastBooking(StockQueue queue) const
    {
        return queue == StockQueue::Withdrawals ? lastWithdrawal : lastDeposit;
    }
};

/// A row of the offline withdrawal or deposit queue.
class QueuedChange : public Record {
public:
    using Record::Record;

    QString clientId() const { return m_json["client_id"].text(); }
    std::optional<Id> lotId() const { return m_json["lot_id"].optTruncated(); }
    QString itemName() const { return m_json["item_name"].text(); }
    qint64 quantity() const { return m_json["quantity"].optTruncated().value_or(0); }
    QString createdAt() const { return m_json["created_at"].text(); }
    std::optional<QString> lastError() const { return m_json["last_error"].optString(); }

    QString state() const { return m_json["state"].text(); }
    bool isPending() const { return state() == u"pending"; }
    bool needsReview() const { return state() == u"review"; }
    bool isAcknowledged() const { return state() == u"acknowledged"; }
    bool isOpen() const { return isPending() || needsReview(); }

    /// Counts the bookings of a queue in the order in which they were made. None for a row that is not booked, or that
    /// was booked before bookings were numbered. A pending row has one when the server carried it out without giving
    /// its receipt; it keeps it when the receipt comes.
    std::optional<qint64> bookingNumber() const { return m_json["booking_number"].optTruncated(); }

    /// Whether the copy lacks this change of `queue`: it is open and not booked, or it was booked after the copy's
    /// rows were read. When that cannot be told, a booked change counts.
    bool countsAgainst(const CopyReach& copy, StockQueue queue) const;
};

/// What the queues hold for one lot beyond the offline copy.
struct CountedChange {
    qint64 withdrawn = 0;
    qint64 deposited = 0;

    bool isEmpty() const { return withdrawn == 0 && deposited == 0; }
    qint64 delta() const { return deposited - withdrawn; }
};

/// The counted changes by lot id. A lot's preliminary quantity is its quantity in the copy plus delta().
QHash<Id, CountedChange> countedChanges(
    const QList<QueuedChange>& withdrawals, const QList<QueuedChange>& deposits, const CopyReach& copy);

/// The first is the default.
Choices depositReasons();

constexpr qint64 maxQueuedQuantity = 100'000;
constexpr qsizetype maxQueuedPurposeLength = 200;

} // namespace dizur
