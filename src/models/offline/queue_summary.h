#pragma once

#include "models/offline/queued_change.h"

namespace dizur {

/// Both stock queues at a glance.
struct QueueSummary {
    struct Line {
        /// "Motstånd · −2 st"
        QString title;
        QString status;
        /// As it is stored, in UTC, to the minute.
        QString time;

        bool operator==(const Line&) const = default;
    };

    qsizetype pending = 0;
    qsizetype review = 0;
    qsizetype acknowledged = 0;
    /// Newest first: at most six that are not booked, and five that are.
    QList<Line> open;
    QList<Line> history;

    static QueueSummary of(const QList<QueuedChange>& withdrawals, const QList<QueuedChange>& deposits);
};

} // namespace dizur
