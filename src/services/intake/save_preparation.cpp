/*
 * Turns the intents of a bulk save into a stored batch without sending any of them. The requests
 * get their ids and final bodies first, then the image files are copied into memory, and the
 * server is asked for its generation. The batch is written last, in one step, so a failure before
 * that leaves nothing in the journal.
 */
#include "services/intake/save_steps.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "models/stock/identity_fields.h"

namespace dizur {
namespace {

NewSaveRequest newRequest(const InventorySaveIntent& intent, Id ownerId)
{
    // The payload must be an object before its fields are read. It may not bring its own
    // request_id, and an operation other than create must state the inventory it expects.
    const bool valid = isValidSaveTarget(intent.operation, intent.targetId, ownerId) && intent.payload.isObject()
        && !intent.payload.has("request_id")
        && (intent.operation == save_operation::create || intent.payload["expected_inventory"].isObject());
    if (!valid)
        throw Error::argument(u"Ogiltig eller ofullständig sparbegäran."_s);
    const QString requestId = newUuid();
    // The same id goes into the row and the body, and the body is encoded only here, so a repeated
    // request can be recognised.
    return {requestId, intent, intent.payload.with("request_id", requestId).encode(), {}};
}

FrozenImage freezeImage(const QString& path, qint64 budget)
{
    // The budget is what the batch has left. After three images of 20 MiB it is 4 MiB, which then
    // is the limit for the fourth.
    const qint64 limit = std::min(budget, save_limits::imageBytes);
    if (limit <= 0 || isBlank(path) || !fileExists(path))
        throw Error::state(u"Bildfil saknas eller bildgränsen har nåtts. Ingen sparomgång skapad."_s);
    const qint64 length = fileSize(path);
    if (length < 1 || length > limit)
        throw Error::state(u"Bildfilen är tom eller för stor. Ingen sparomgång skapad."_s);
    // One byte more than expected shows a file that has grown.
    const QByteArray bytes = readFileStart(path, length + 1);
    // The first test finds a file that changed before or during the read, the second one that
    // changed size just after it.
    if (bytes.size() != length || fileSize(path) != length)
        throw Error::state(u"Bildfilen ändrades under kopiering."_s);
    return {bytes, sha256(bytes)};
}

/// Gives the number of images.
qsizetype freezeImages(QList<NewSaveRequest>& requests)
{
    qsizetype count = 0;
    qint64 budget = save_limits::batchImageBytes;
    for (NewSaveRequest& request : requests) {
        for (const QString& path : std::as_const(request.intent.imagePaths)) {
            // The count rises before the test, so the 500th image passes and the 501st fails
            // before its file is read.
            if (++count > save_limits::images)
                throw Error::state(u"För många bilder i sparomgången."_s);
            request.images.append(freezeImage(path, budget));
            budget -= request.images.last().bytes.size();
        }
    }
    return count;
}

} // namespace

Task<QString> prepareBatch(SaveSession session, QList<InventorySaveIntent> intents)
{
    session.requireOwnServer();
    if (intents.isEmpty() || intents.size() > save_limits::requests)
        throw Error::argument(u"En sparomgång måste innehålla 1–500 rader."_s);
    QList<NewSaveRequest> requests =
        mapped(intents, [&](const InventorySaveIntent& intent) { return newRequest(intent, session.ownerId()); });
    // The lambda fills the coroutine's own list, which must not be used elsewhere until the await
    // is over.
    const qsizetype imageCount = co_await inBackground([&] { return freezeImages(requests); });

    co_await session.checkMayGoOn();
    const QString epoch = co_await session.server().requireInventoryReceiptProtocol(session.ownerId());
    if (!isInventoryEpoch(epoch))
        throw Error::state(u"Ogiltig servergeneration. Ingen sparomgång skapad."_s);
    // The server is asked only if there are images, and must answer with the same epoch as for the
    // receipts. That epoch is stored with the batch and can't be changed afterwards.
    if (imageCount > 0 && co_await session.server().requireInventoryImageProtocol(session.ownerId()) != epoch)
        throw Error::state(u"Bildprotokollet stöds inte i ursprunglig generation."_s);
    // Copying and the server's answers take time, so the caller gets a last chance to stop before
    // the batch is stored.
    co_await session.checkMayGoOn();

    const QString batchId = newUuid();
    co_await inBackground([&] { session.store.insertBatch(batchId, epoch, requests); });
    co_return batchId;
}

} // namespace dizur
