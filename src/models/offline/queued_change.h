#pragma once

#include "core/choice.h"
#include "core/json.h"
#include "core/timestamp.h"

#include <QHash>

namespace dizur {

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

    /// Whether an offline copy taken at `syncedAt` lacks this change: it is open, or it was booked after the copy was
    /// taken. When either time is unknown, a booked change counts.
    bool countsAgainst(std::optional<Timestamp> syncedAt) const;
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
    const QList<QueuedChange>& withdrawals, const QList<QueuedChange>& deposits, std::optional<Timestamp> syncedAt);

/// The first is the default.
Choices depositReasons();

constexpr qint64 maxQueuedQuantity = 100'000;
constexpr qsizetype maxQueuedPurposeLength = 200;

} // namespace dizur
