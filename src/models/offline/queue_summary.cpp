/*
 * Merges both queues into one list, newest first, then counts the states and collects the display
 * lines in a single pass. The counts cover all changes, also those whose line no longer fits.
 */
#include "models/offline/queue_summary.h"

#include "core/lists.h"

namespace dizur {
namespace {

constexpr qsizetype shownOpen = 6;
constexpr qsizetype shownHistory = 5;

// A change does not tell which queue it came from, so it gets its sign before the queues are
// merged.
struct SignedChange {
    QueuedChange change;
    QChar sign;
};

QueueSummary::Line lineOf(const SignedChange& entry)
{
    const QueuedChange& change = entry.change;
    // A booked change shows no error, even if one is still stored with it.
    return {change.itemName() + u" · "_s + entry.sign + intText(change.quantity()) + u" st"_s,
        change.isAcknowledged()
            ? u"Bokfört på servern – historik"_s
            : u"Status: %1 · %2"_s.arg(change.state(), change.lastError().value_or(u"Väntar på serversynk"_s)),
        change.createdAt().left(16).replace(u'T', u' ')};
}

} // namespace

QueueSummary QueueSummary::of(const QList<QueuedChange>& withdrawals, const QList<QueuedChange>& deposits)
{
    QList<SignedChange> entries;
    for (const QueuedChange& change : withdrawals)
        entries.append({change, u'−'});
    for (const QueuedChange& change : deposits)
        entries.append({change, u'+'});
    // The "Z" would put ".123Z" after ".123456Z".
    sortBy(entries, [](const SignedChange& entry) { return entry.change.createdAt().remove(u'Z'); });
    std::ranges::reverse(entries);

    QueueSummary summary;
    for (const SignedChange& entry : std::as_const(entries)) {
        const bool booked = entry.change.isAcknowledged();
        summary.pending += entry.change.isPending();
        summary.review += entry.change.needsReview();
        summary.acknowledged += booked;
        // The same flag picks the list and its limit. As the newest come first, it is the older
        // ones that are left out. A change in some other state gets an open line but is in none of
        // the counts.
        if (QList<Line>& lines = booked ? summary.history : summary.open;
            lines.size() < (booked ? shownHistory : shownOpen))
            lines.append(lineOf(entry));
    }
    return summary;
}

} // namespace dizur
