#pragma once

#include "models/offline/offline_inventory_snapshot.h"
#include "models/offline/queued_change.h"

namespace dizur {

/// The stock source file of an offline copy that has a time, with the queued changes that the copy does not show.
QString offlineSourceFile(const OfflineInventorySnapshot& copy, const QList<QueuedChange>& withdrawals,
    const QList<QueuedChange>& deposits, Timestamp generatedAt);

} // namespace dizur
