/*
 * Sends what an open batch still lacks: first the requests without a receipt, then the images.
 * Before the first request goes out, the stored images are verified and the server's generation is
 * compared with that of the batch. Each receipt is checked and stored before the next item is
 * sent, so after a failure another run continues from there.
 */
#include "services/intake/save_steps.h"

#include "core/database.h"
#include "models/stock/identity_fields.h"
#include "services/intake/save_journal_database.h"

namespace dizur {
namespace {

/// Fails unless every image of the batch is whole. Says whether there are any.
bool verifyImages(const SaveJournalStore& store, const QList<SaveJournalRow>& rows)
{
    bool hasImages = false;
    for (const SaveJournalRow& row : rows) {
        const auto paths = row.imagePaths();
        // The number of copies is compared first, since a missing copy would otherwise only show
        // up when it is read.
        if (!paths || paths->size() != row.securedImageCount())
            throw Error::state(u"Bildkopior saknas eller är ofullständiga. Endast granskning."_s);
        for (qsizetype position = 0; position < paths->size(); ++position)
            store.readVerifiedImage(row.requestId(), position);
        hasImages = hasImages || !paths->isEmpty();
    }
    return hasImages;
}

Task<> sendRequest(SaveSession session, SaveJournalRow row)
{
    // Tested for each row, since the batch may have been closed while an earlier row was being
    // sent. With no open batch the optional is empty, which also counts as different.
    if (session.store.activeBatch() != row.batchId())
        throw Error::state(u"Sparomgången är inte längre aktiv."_s);
    if (!row.hasConsistentPayload())
        throw Error::state(u"Sparjournalen är inkonsekvent. Inget skickas."_s);
    co_await session.checkMayGoOn();
    const Json receipt = co_await session.server().sendJournaledInventory(session.requestOf(row), row.serverEpoch());
    // A refused receipt is not stored, so the row still counts as unsent and the next run sends
    // the same body again.
    if (!row.acceptsReceipt(receipt))
        throw Error::state(u"Ogiltigt serverkvitto. Begäran bevaras."_s);
    session.store.storeReceipt(row, receipt);
}

void requireActive(const SaveJournalStore& store, const SaveJournalRow& row)
{
    // Besides being open, the batch must still have the epoch that the row was read with.
    const auto batch = store.openBatch(row.batchId());
    if (!batch || (*batch)["server_epoch"].text() != row.serverEpoch())
        throw Error::state(u"Sparomgången är inte aktiv."_s);
}

void keepImageReceipt(
    const SaveJournalStore& store, const SaveJournalRow& row, const ImageTarget& target, const Json& receipt)
{
    // The look-up and the insert share a transaction, so that no other receipt for the image comes
    // in between.
    Database::Transaction transaction(saveJournalDatabase());
    requireActive(store, row);
    if (const auto stored = store.imageReceipt(target.requestId, target.position)) {
        // An earlier run may have left a receipt. It must fit the target and name the same stored
        // digest and image id as the new one; other fields may differ.
        validateInventoryImageReceipt(stored->receipt, target);
        if (stored->parentSha256 != target.parentSha256 || stored->receipt["stored_sha256"] != receipt["stored_sha256"]
            || stored->receipt["image"]["id"] != receipt["image"]["id"])
            throw Error::state(u"Lokalt bildkvitto avviker."_s);
        // The older receipt stays and nothing was written, so there is nothing to commit.
        return;
    }
    store.storeImageReceipt(target.requestId, target.position, target.parentSha256, receipt);
    transaction.commit();
}

Task<> sendImage(SaveSession session, SaveJournalRow row, qint64 position, QString parentSha256)
{
    requireActive(session.store, row);
    const FrozenImage image =
        co_await inBackground([&] { return session.store.readVerifiedImage(row.requestId(), position); });
    const ImageTarget target = session.targetOf(row, position, parentSha256, image);
    // Tells an image that was never confirmed from one whose confirmation the server has since
    // lost.
    const bool hasReceipt = session.store.imageReceipt(row.requestId(), position).has_value();

    // The server is asked first, since an earlier upload may have arrived without its answer coming back.
    const ReceiptComparison known(co_await session.server().compareInventoryImageReceipt(target));
    if (known.epoch() != row.serverEpoch())
        throw Error::state(u"Servergenerationen har ändrats."_s);
    Json receipt = known.receipt();
    // Three cases: missing on both sides means upload; held by the server means its receipt is
    // taken without an upload; anything else is an error. An image with a local receipt that the
    // server misses is therefore not sent again.
    if (known.isMissing() && !hasReceipt) {
        co_await session.checkMayGoOn();
        receipt = co_await session.server().sendJournaledInventoryImage(target, image.bytes, row.serverEpoch());
    } else if (!known.holdsImage()) {
        throw Error::state(u"Bildkvittot saknas, är motstridigt eller bilden är otillgänglig."_s);
    }
    // A fetched receipt and a fresh one take the same path, and both are validated against the
    // target before they are stored.
    keepImageReceipt(session.store, row, target, validateInventoryImageReceipt(receipt, target));
}

Task<> sendImages(SaveSession session, SaveJournalRow row)
{
    const ReceiptComparison known(
        co_await session.server().compareInventoryReceipt(session.requestOf(row), row.requestId()));
    const Json stored = row.receipt();
    // The request must be booked under the same ids as in the local receipt before any image is
    // attached to it.
    if (!known.matches() || known.epoch() != row.serverEpoch() || known.receipt()["id"] != stored["id"]
        || known.receipt()["component_id"] != stored["component_id"])
        throw Error::state(u"Lagerkvittot kunde inte avstämmas. Ingen bild skickas."_s);
    // The server's digest of the request becomes the parent digest of each image. Images with a
    // local receipt are compared again too.
    for (qint64 position = 0; position < row.securedImageCount(); ++position)
        co_await sendImage(session, row, position, known.requestSha256());
}

} // namespace

Task<> resumeBatch(SaveSession session, QString batchId)
{
    session.requireOwnServer();
    if (session.store.activeBatch() != batchId)
        throw Error::state(u"Sparomgången är inte aktiv för detta konto."_s);
    const QList<SaveJournalRow> rows = session.store.inspect(batchId);
    if (rows.isEmpty())
        throw Error::state(u"Sparomgången saknar rader."_s);
    // The rows belong to one batch and share its epoch, so the first one speaks for all.
    const QString epoch = rows.first().serverEpoch();
    if (!isInventoryEpoch(epoch))
        throw missingEpochError();
    // All images are read before the first request is sent, so a damaged copy stops the run before
    // anything is booked.
    const bool hasImages = co_await inBackground([&] { return verifyImages(session.store, rows); });

    // A server of another generation has forgotten its receipts, and would book a repeated request again.
    if (co_await session.server().requireInventoryReceiptProtocol(session.ownerId()) != epoch)
        throw Error::state(u"Servergenerationen har ändrats. Endast granskning."_s);
    if (hasImages && co_await session.server().requireInventoryImageProtocol(session.ownerId()) != epoch)
        throw Error::state(u"Bildprotokollet eller generationen har ändrats."_s);

    for (const SaveJournalRow& row : rows) {
        // A row with a receipt is already booked and is skipped, which lets a later run continue
        // where the last one stopped.
        if (!row.hasReceipt())
            co_await sendRequest(session, row);
    }
    // The rows are read again because the first list lacks the receipts stored in the loop above,
    // and sendImages() needs them.
    const QList<SaveJournalRow> receipted = session.store.inspect(batchId);
    for (const SaveJournalRow& row : receipted) {
        if (row.securedImageCount() > 0)
            co_await sendImages(session, row);
    }
}

} // namespace dizur
