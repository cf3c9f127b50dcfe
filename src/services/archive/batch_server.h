#pragma once

#include "core/task_owner.h"
#include "models/archive/batch_review.h"
#include "services/api/api_service.h"

namespace dizur {

/// The server as a combined batch uses it: one request at a time, and none once the owner has been closed.
/// It must outlive its tasks.
class BatchServer {
public:
    BatchServer(const TaskOwner& owner, const AppSettings& settings);

    Id ownerId() const { return m_ownerId; }
    /// Throws when the owner is closed, which ends the flow that asked.
    const ApiService& api() const;

    Task<LiveLots> readLive() const;
    /// Fresh previews and fresh lots.
    Task<BatchReview> review(CombinedBatch batch) const;
    /// Queues the lots' datasheets, 100 at a time. `onJobs` hears of each receipt, so a failure loses no count.
    Task<> queueDatasheets(QList<StockLot> lots, std::function<void(qsizetype)> onJobs) const;

private:
    Task<BatchPreviews> previewAll(CombinedBatch batch) const;

    const TaskOwner& m_owner;
    ApiService m_api;
    Id m_ownerId;
};

} // namespace dizur
