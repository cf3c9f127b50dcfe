#include "models/offline/queued_change.h"

namespace dizur {

bool QueuedChange::countsAgainst(const CopyReach& copy, StockQueue queue) const
{
    // A pending change with a number was carried out by the server, which has not yet given its receipt: a copy read
    // since holds it, as it holds an acknowledged one.
    const auto number = bookingNumber();
    if (!isAcknowledged() && !(isPending() && number))
        return isOpen();
    if (const auto last = copy.lastBooking(queue))
        return number && *number > *last; // an unnumbered booking is older than the numbering, and so than the copy
    if (number)
        return true; // a copy that does not know the numbers is older than they are
    const auto bookedAt = Timestamp::parse(m_json["updated_at"].text());
    return !copy.syncedAt || !bookedAt || *bookedAt > *copy.syncedAt;
}

QHash<Id, CountedChange> countedChanges(
    const QList<QueuedChange>& withdrawals, const QList<QueuedChange>& deposits, const CopyReach& copy)
{
    QHash<Id, CountedChange> byLot;
    const auto add = [&](const QList<QueuedChange>& changes, StockQueue queue, qint64 CountedChange::* sum) {
        for (const QueuedChange& change : changes) {
            if (const auto lotId = change.lotId(); lotId && change.countsAgainst(copy, queue))
                byLot[*lotId].*sum += change.quantity();
        }
    };
    add(withdrawals, StockQueue::Withdrawals, &CountedChange::withdrawn);
    add(deposits, StockQueue::Deposits, &CountedChange::deposited);
    return byLot;
}

Choices depositReasons()
{
    static const Choice reasons[] = {{u"purchase"_s, u"Inköp"_s}, {u"returned"_s, u"Återlagt i lager"_s},
        {u"correction"_s, u"Inventeringskorrigering"_s}, {u"other"_s, u"Övrigt"_s}};
    return reasons;
}

} // namespace dizur
