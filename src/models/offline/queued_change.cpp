#include "models/offline/queued_change.h"

namespace dizur {

bool QueuedChange::countsAgainst(std::optional<Timestamp> syncedAt) const
{
    if (!isAcknowledged())
        return isOpen();
    const auto bookedAt = Timestamp::parse(m_json["updated_at"].text());
    return !syncedAt || !bookedAt || *bookedAt > *syncedAt;
}

QHash<Id, CountedChange> countedChanges(
    const QList<QueuedChange>& withdrawals, const QList<QueuedChange>& deposits, std::optional<Timestamp> syncedAt)
{
    QHash<Id, CountedChange> byLot;
    const auto add = [&](const QList<QueuedChange>& changes, qint64 CountedChange::* sum) {
        for (const QueuedChange& change : changes) {
            if (const auto lotId = change.lotId(); lotId && change.countsAgainst(syncedAt))
                byLot[*lotId].*sum += change.quantity();
        }
    };
    add(withdrawals, &CountedChange::withdrawn);
    add(deposits, &CountedChange::deposited);
    return byLot;
}

Choices depositReasons()
{
    static const Choice reasons[] = {{u"purchase"_s, u"Inköp"_s}, {u"returned"_s, u"Återlagt i lager"_s},
        {u"correction"_s, u"Inventeringskorrigering"_s}, {u"other"_s, u"Övrigt"_s}};
    return reasons;
}

} // namespace dizur
