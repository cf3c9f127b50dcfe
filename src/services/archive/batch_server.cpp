/*
 * Speaks to the server for a combined batch: it previews the batch's documents, reads the owner's
 * current lots, joins the two into a review, and queues datasheet jobs. Requests are awaited one
 * after another, and each goes through api() anew, so closing the owner stops a flow before its
 * next request.
 */
#include "services/archive/batch_server.h"

#include "core/lists.h"

namespace dizur {
namespace {

/// The identity and the link that the client saw.
Json expectedSource(const StockLot& lot)
{
    return Json::object({
        {"lot_id", lot.id()},
        {"component_id", lot["component_id"]},
        {"source_name", lot["name"]},
        {"source_part_number", lot["part_number"]},
        {"datasheet_url", lot.datasheetUrl()},
    });
}

} // namespace

// Without a signed-in user the owner id becomes 0. CombinedImport checks for an account before it
// lets a request out.
BatchServer::BatchServer(const TaskOwner& owner, const AppSettings& settings)
    : m_owner(owner), m_api(settings), m_ownerId(settings.userId.value_or(0))
{
}

const ApiService& BatchServer::api() const
{
    if (!m_owner.isShown())
        throw Error::state(u"Importen stängdes"_s);
    return m_api;
}

Task<BatchPreviews> BatchServer::previewAll(CombinedBatch batch) const
{
    BatchPreviews previews;
    if (batch.aiDocument)
        previews.add(
            ProposalKind::AiValue, co_await api().review().previewInventoryAiBatch(m_ownerId, *batch.aiDocument));
    for (const Json& document : std::as_const(batch.metadataDocuments))
        previews.add(
            ProposalKind::Metadata, co_await api().review().previewInventoryMetadataBatch(m_ownerId, document));
    co_return previews;
}

Task<LiveLots> BatchServer::readLive() const
{
    const QList<StockLot> lots = co_await api().stock().listInventory(m_ownerId);
    LiveLots live;
    for (const StockLot& lot : lots) {
        // A lot whose id is not an integer gets no entry, so the review is given no live lot for
        // it.
        if (lot["id"].isInt())
            live.insert(lot.id(), lot);
    }
    co_return live;
}

Task<BatchReview> BatchServer::review(CombinedBatch batch) const
{
    const BatchPreviews previews = co_await previewAll(batch);
    LiveLots live = co_await readLive();
    BatchReview review(batch, previews, live);
    // The review keeps only its own lots; freeing the rest of a large stock would hold up the screen.
    destroyInBackground(std::move(live));
    co_return review;
}

Task<> BatchServer::queueDatasheets(QList<StockLot> lots, std::function<void(qsizetype)> onJobs) const
{
    constexpr qsizetype lotsPerRequest = 100;
    // Sorting by id makes the division into requests the same for the same lots. With 250 lots the
    // runs hold 100, 100 and 50, as mid() stops at the end of the list.
    sortBy(lots, &StockLot::id);
    for (qsizetype start = 0; start < lots.size(); start += lotsPerRequest) {
        const QList<StockLot> run = lots.mid(start, lotsPerRequest);
        const Json reply =
            co_await api().library().enqueueInventoryPdfJobs(mapped(run, &StockLot::id), mapped(run, expectedSource));
        onJobs(reply["jobs"].orElse(Json::array()).asArray().size());
    }
}

} // namespace dizur
