#pragma once

#include "services/api/api_service.h"
#include "services/offline/offline_inventory_cache.h"

namespace dizur {

struct OfflineInventorySyncResult {
    int acknowledged = 0;
    int review = 0;
    /// The number of queues whose run stopped at a row.
    int failed = 0;
    /// Where and why each of them stopped, behind the queue's name: "Uttag: Motstånd: Upptagen".
    QStringList stoppedAt;
    /// Rows that still wait or need review.
    qint64 open = 0;
    /// Nothing when no download ran.
    std::optional<InventorySyncResult> snapshot;
    /// Set when one queue could not be processed at all.
    std::optional<QString> error;
};

struct StockSyncOptions {
    bool refreshImages = false;
    /// Downloads only when the copy lacks a booked change.
    bool onlyWhenAcknowledged = false;
};

/// What a report of the sync adds when the server did not acknowledge a queued change, so that the sync is never told
/// as whole then; empty when every change that was sent is booked or in review.
QString unbookedNote(const OfflineInventorySyncResult& result);

class OfflineInventorySync {
public:
    /// Books the queued deposits, then the withdrawals, and then renews the offline copy if that is switched on.
    /// A second call while one runs fails at once.
    static Task<OfflineInventorySyncResult> sync(AppSettings settings, ApiService api, StockSyncOptions options = {});
};

} // namespace dizur
