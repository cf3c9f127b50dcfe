/*
 * Sends journaled stock saves and their pictures to the server, and asks it to compare them with
 * what it already holds. The two require calls read the epoch from the server's capability answer,
 * and both send calls hand an epoch back in a header, so one of the former comes first. Arguments
 * are checked before a request goes out and the answer after it, so a caller gets either a checked
 * answer or an exception.
 */
#include "services/api/receipts_api.h"

#include "core/sha256.h"
#include "models/stock/identity_fields.h"

namespace dizur {

Task<QString> ReceiptsApi::requireInventoryReceiptProtocol(Id workshop) const
{
    const Json answer =
        co_await capability(workshop, u"receipt-v2"_s, u"Servern stöder inte verifierat kvitterat lagersparande."_s);
    // A refused capability call has already thrown with its own text by now, so this covers a
    // server that did answer, but with the wrong content.
    if (!isCapability(answer, workshop))
        throw Error::state(u"Fel kvittoprotokoll, konto eller servergeneration."_s);
    co_return answer["server_epoch"].asString();
}

Task<QString> ReceiptsApi::requireInventoryImageProtocol(Id workshop) const
{
    const Json answer = co_await capability(workshop, u"image-receipt-v1"_s, u"Bildkvittoprotokollet saknas."_s);
    if (!isImageCapability(answer, workshop))
        throw Error::state(u"Fel bildkvittoprotokoll eller generation."_s);
    co_return answer["server_epoch"].asString();
}

// The parameters here are taken by value because the coroutine still reads them after a
// suspension, when a caller's temporary could be gone.
Task<Json> ReceiptsApi::sendJournaledInventory(JournaledRequest request, QString epoch) const
{
    checkSendable(request, epoch);
    // An adjustment names its lot in the path, while the other operations are named by the path
    // alone. "adjust" on lot 31 in workshop 7 posts to .../receipt-v2/adjust/31, and "create"
    // posts to .../receipt-v2/create.
    ApiRequest call = request.operation == u"adjust"
        ? post("/api/workshops/{}/inventory/receipt-v2/adjust/{}", {request.workshopId, request.targetId})
        : post("/api/workshops/{}/inventory/receipt-v2/{}", {request.workshopId, request.operation});
    const Json receipt =
        co_await call.jsonText(request.body)
            .header("X-Inventory-Epoch", epoch)
            .noRefresh()
            .timeout(45s)
            .statusFailure(u"Kvitterat lagersparande: HTTP "_s, u". Begäran är kvar i sparjournalen."_s)
            .json();
    // The server may have saved the change even though its receipt is unusable. The request must
    // therefore stay journaled, and compareInventoryReceipt() can ask about it later.
    if (!isLotReceipt(receipt))
        throw Error::state(u"Ogiltigt serverkvitto. Begäran bevaras."_s);
    co_return receipt;
}

Task<Json> ReceiptsApi::compareInventoryReceipt(JournaledRequest request, QString requestId) const
{
    checkComparable(request, requestId);
    // Unlike the send, this path names the target for every operation, so "create" in workshop 7
    // ends in compare/create/7. The request id is used just for the checks here and has no place
    // of its own in the call.
    const Json answer = co_await post("/api/workshops/{}/inventory/receipt-v2/compare/{}/{}",
        {request.workshopId, request.operation, request.targetId})
                            .jsonText(request.body)
                            .noRefresh()
                            .timeout(15s)
                            .statusFailure(u"Kvittokontroll inte tillgänglig. HTTP "_s, u"."_s)
                            .json();
    co_return validateReceiptComparison(answer, request, requestId);
}

Task<Json> ReceiptsApi::sendJournaledInventoryImage(ImageTarget target, QByteArray bytes, QString epoch) const
{
    // Must come before the check, so that the size limit is applied to the real bytes and not to
    // what the caller filled in.
    target.size = bytes.size();
    checkImageTarget(target);
    ApiRequest call = post(
        "/api/workshops/{}/inventory/image-receipt-v1/{}/{}", {target.workshopId, target.requestId, target.position});
    // The epoch is tested first, so a bad one costs no hashing. The lambda may hold `bytes` by
    // reference because the parameter lives in the coroutine's frame, which outlasts the awaited
    // work.
    if (!isInventoryEpoch(epoch) || co_await inBackground([&bytes] { return sha256(bytes); }) != target.imageSha256)
        throw Error::state(u"Ogiltig generation eller bildhash."_s);
    const Json receipt = co_await call.header("X-Inventory-Epoch", epoch)
                             .header("X-Inventory-Request-Sha256", target.parentSha256)
                             .header("X-Image-Sha256", target.imageSha256)
                             .file("file", u"original-image"_s, bytes)
                             .noRefresh()
                             .noRedirects()
                             .ownConnection(60s)
                             .statusFailure(u"Bildöverföring: HTTP "_s, u"."_s)
                             .json();
    co_return validateInventoryImageReceipt(receipt, target);
}

Task<Json> ReceiptsApi::compareInventoryImageReceipt(ImageTarget target) const
{
    checkImageTarget(target);
    // Just the hashes and the size are sent, not the picture. The size is the caller's own here,
    // so it must be set beforehand.
    const Json answer = co_await post("/api/workshops/{}/inventory/image-receipt-v1/compare/{}/{}",
        {target.workshopId, target.requestId, target.position})
                            .body({{"parent_sha256", target.parentSha256}, {"original_sha256", target.imageSha256},
                                {"original_size", target.size}})
                            .noRefresh()
                            .timeout(30s)
                            .statusFailure(u"Bildavstämning: HTTP "_s, u"."_s)
                            .json();
    co_return validateImageComparison(answer, target);
}

Task<Json> ReceiptsApi::capability(Id workshop, QString protocol, QString whenMissing) const
{
    if (workshop < 1)
        throw Error::argument(u"Ogiltigt konto."_s);
    // The refusal handler ignores the status, so whatever refusal reaches it gives the same text.
    // It holds a copy of that text.
    co_return co_await get("/api/workshops/{}/inventory/{}/capability", {workshop, protocol})
        .noRefresh()
        .timeout(15s)
        .onRefusal([whenMissing](const HttpAnswer&) { throw Error::state(whenMissing); })
        .json();
}

} // namespace dizur
