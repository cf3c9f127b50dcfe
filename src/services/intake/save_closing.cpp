/*
 * Closes a batch once the server has confirmed its stored receipts. A snapshot of the batch is
 * read and checked in the background, then compared with the server receipt by receipt. Afterwards
 * the snapshot is taken again, and the batch is closed in the same transaction only if both are
 * equal. A failure on the way throws and leaves the batch open.
 */
#include "services/intake/save_steps.h"

#include "core/database.h"
#include "core/text.h"
#include "models/stock/identity_fields.h"
#include "services/intake/save_journal_database.h"

namespace dizur {
namespace {

struct ReceiptedImage {
    ImageTarget target;
    StoredImageReceipt stored;

    /// A valid receipt repeats the whole target, so equal receipts mean equal targets.
    bool operator==(const ReceiptedImage& other) const { return stored == other.stored; }
};

/// A batch in which everything has a valid receipt.
struct ClosingSnapshot {
    // The whole batch row is kept, so a change in any of its columns makes two snapshots differ.
    Json batch;
    QString epoch;
    QList<SaveJournalRow> rows;
    QList<ReceiptedImage> images;

    bool operator==(const ClosingSnapshot&) const = default;
};

void requireReceipted(const SaveJournalRow& row, qsizetype position, Id ownerId)
{
    // The position must equal the index in the list, which shows a gap: rows stored at 0, 1 and 3
    // fail at index 2.
    if (row.position() != position || !row.receiptText() || !row.acknowledgedAt()
        || !isValidSaveTarget(row.operation(), row.targetId(), ownerId) || !row.hasConsistentPayload())
        throw Error::state(u"Okvitterad eller inkonsekvent rad. Inget avslutas."_s);
    if (!row.acceptsReceipt(row.receipt()))
        throw Error::state(u"Ogiltigt lokalt lagerkvitto."_s);
}

void appendImages(
    const SaveSession& session, const SaveJournalRow& row, QList<ReceiptedImage>& images, qint64& totalBytes)
{
    const auto paths = row.imagePaths();
    // Paths, secured copies and image receipts must be equal in number; a row without images
    // passes with three zeros. The limit counts the whole batch, so 498 images so far and 3 more
    // are refused.
    if (!paths || paths->size() != row.securedImageCount() || paths->size() != row.acknowledgedImageCount()
        || images.size() + paths->size() > save_limits::images)
        throw Error::state(u"Ofullständiga bildkopior eller bildkvitton."_s);
    for (qsizetype position = 0; position < paths->size(); ++position) {
        // Reading the image checks its digest again, so a copy damaged since it was sent keeps the
        // batch open.
        const FrozenImage image = session.store.readVerifiedImage(row.requestId(), position);
        totalBytes += image.bytes.size();
        if (totalBytes > save_limits::batchImageBytes)
            throw Error::state(u"Bildgränsen har överskridits."_s);
        const auto stored = session.store.imageReceipt(row.requestId(), position);
        if (!stored)
            throw Error::state(u"Bildkvitto saknas."_s);
        // The target is built from the stored parent digest, which is only compared with the
        // server's digest in confirmReceipts().
        const ImageTarget target = session.targetOf(row, position, stored->parentSha256, image);
        validateInventoryImageReceipt(stored->receipt, target);
        images.append({target, *stored});
    }
}

/// Call it inside a transaction.
ClosingSnapshot takeSnapshot(const SaveSession& session, const QString& batchId)
{
    const auto batch = session.store.openBatch(batchId);
    if (!batch)
        throw Error::state(u"Ingen aktiv sparomgång."_s);
    // The batch, its rows and their images come from separate queries. The caller's transaction
    // makes them one consistent state.
    ClosingSnapshot snapshot{*batch, (*batch)["server_epoch"].text(), session.store.inspect(batchId), {}};
    if (!isInventoryEpoch(snapshot.epoch))
        throw missingEpochError();
    if (snapshot.rows.isEmpty() || snapshot.rows.size() > save_limits::requests)
        throw Error::state(u"Ogiltig sparomgång."_s);
    qint64 imageBytes = 0;
    for (qsizetype position = 0; position < snapshot.rows.size(); ++position) {
        requireReceipted(snapshot.rows.at(position), position, session.ownerId());
        appendImages(session, snapshot.rows.at(position), snapshot.images, imageBytes);
    }
    return snapshot;
}

void closeIfUnchanged(const SaveSession& session, const QString& batchId, const ClosingSnapshot& confirmed)
{
    Database::Transaction transaction(saveJournalDatabase());
    // The new snapshot and the update share one transaction, so the state that was compared is the
    // one that gets closed. The comparison reads every image again, which is why it runs in the
    // background.
    if (takeSnapshot(session, batchId) != confirmed)
        throw Error::state(u"Sparjournalen har ändrats."_s);
    if (!session.store.close(batchId, confirmed.epoch))
        throw Error::state(u"Sparomgången är inte längre aktiv."_s);
    transaction.commit();
}

Task<> requireSameGeneration(SaveSession session, ClosingSnapshot snapshot)
{
    bool same = co_await session.server().requireInventoryReceiptProtocol(session.ownerId()) == snapshot.epoch;
    // The image protocol is asked about only when the batch has images, so a batch without them
    // can close on a server that lacks it.
    if (same && !snapshot.images.isEmpty())
        same = co_await session.server().requireInventoryImageProtocol(session.ownerId()) == snapshot.epoch;
    if (!same)
        throw Error::state(u"Servergenerationen har ändrats. Sparomgången bevaras."_s);
}

Task<> confirmReceipts(SaveSession session, const ClosingSnapshot snapshot)
{
    // Holds the server's digest of each request, which the images are checked against below.
    QHash<QString, QString> digestByRequest;
    for (const SaveJournalRow& row : snapshot.rows) {
        const ReceiptComparison known(
            co_await session.server().compareInventoryReceipt(session.requestOf(row), row.requestId()));
        // The whole receipt must agree here, whereas sendImages() compares only two of its ids
        // before it uploads.
        if (!known.matches() || known.epoch() != snapshot.epoch || !isSha256(known.requestSha256())
            || known.receipt() != row.receipt())
            throw Error::state(u"Lagerkvittot kunde inte avstämmas. Inget avslutas."_s);
        digestByRequest.insert(row.requestId(), known.requestSha256());
    }
    for (const ReceiptedImage& image : snapshot.images) {
        // An image belongs to the exact request body that the server booked, so its parent digest
        // must be the one just reported.
        if (digestByRequest.value(image.target.requestId) != image.target.parentSha256)
            throw Error::state(u"Bildens lagerkvitto avviker."_s);
        const ReceiptComparison known(co_await session.server().compareInventoryImageReceipt(image.target));
        if (!known.holdsImage() || known.epoch() != snapshot.epoch || known.receipt() != image.stored.receipt)
            throw Error::state(u"Bildkvittot avviker eller bilden är otillgänglig. Inget avslutas."_s);
    }
}

} // namespace

Task<> closeBatch(SaveSession session, QString batchId)
{
    if (!session.hasOwnServer())
        throw Error::state(u"Avslut kräver uttrycklig bekräftelse och rätt server."_s);
    // The lambda borrows the coroutine's own variables, which stay alive while it is awaited. The
    // transaction only reads and needs no commit.
    const ClosingSnapshot snapshot = co_await inBackground([&] {
        const Database::Transaction reading(saveJournalDatabase());
        return takeSnapshot(session, batchId);
    });
    co_await requireSameGeneration(session, snapshot);
    co_await confirmReceipts(session, snapshot);
    co_await session.checkMayGoOn();
    // The server is asked once more, since its generation may have changed while the receipts were
    // compared or the check ran.
    co_await requireSameGeneration(session, snapshot);
    co_await inBackground([&] { closeIfUnchanged(session, batchId, snapshot); });
}

} // namespace dizur
