#pragma once

#include "models/offline/queue_summary.h"
#include "widgets/kit/view.h"

namespace dizur {

/// The counts of the stock queues, unfolding to their newest changes and the sync button. `queue` outlives the panel.
View offlineQueuePanel(const QueueSummary& queue, Bound<bool> open, Condition syncing, Action sync);

} // namespace dizur
