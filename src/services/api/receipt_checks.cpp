/*
 * Decides whether a stock request may be sent, and whether the server's answer about it can be
 * believed. The check functions look at the program's own data and throw argument errors, while
 * the validate functions compare an answer field by field with the request it should concern and
 * throw state errors. A comparison is first tied to its request, and only then is its status read.
 * An answer that passes is returned unchanged, so the caller can use it directly.
 */
#include "services/api/receipt_checks.h"

#include "core/text.h"
#include "core/timestamp.h"
#include "models/stock/identity_fields.h"

namespace dizur {
namespace {

// Positions count from 0, so a request can have 500 pictures, 0 to 499.
constexpr qint64 lastImagePosition = 499;
constexpr qint64 largestImage = 20 * 1024 * 1024;

QString stringOf(const Json& value)
{
    // Missing or non-text values become an empty string, so the format checks refuse them without
    // a case of their own.
    return value.optString().value_or(QString());
}

bool hasEpoch(const Json& answer)
{
    return isInventoryEpoch(stringOf(answer["server_epoch"]));
}

bool makesNewLot(const JournaledRequest& request)
{
    // Both operations aim at the workshop, as the lot has no id yet; "adjust" aims at a lot.
    return request.operation == u"create" || request.operation == u"from-component";
}

bool saysNoReceipt(const Json& answer)
{
    return answer["status"] == receipt_status::missing || answer["status"] == receipt_status::mismatch;
}

bool isAboutImage(const Json& answer, const ImageTarget& target)
{
    return answer["owner_id"] == target.workshopId && answer["request_id"] == target.requestId
        && answer["position"] == target.position;
}

bool isReceiptFor(const Json& receipt, const JournaledRequest& request)
{
    if (!isLotReceipt(receipt))
        return false;
    // An adjustment must give back the very lot it changed. For a new lot the id cannot be known
    // beforehand, so "from-component" is checked by its component, and "create" by the receipt's
    // form alone.
    if (request.operation == u"adjust")
        return receipt["id"] == request.targetId;
    return request.operation == u"create" || receipt["component_id"] == Json::parseText(request.body)["component_id"];
}

void requireConsistent(bool holds, const QString& otherwise)
{
    if (!holds)
        throw Error::state(otherwise);
}

} // namespace

bool isCapability(const Json& answer, Id workshop)
{
    // The server must state that a missing receipt means "unknown". A missing receipt then never
    // proves that the change was not booked.
    return answer["protocol"] == "inventory-online-receipt/2" && answer["owner_id"] == workshop
        && answer["missing_receipt"] == "unknown" && hasEpoch(answer);
}

bool isImageCapability(const Json& answer, Id workshop)
{
    // The server's highest position must equal the one used here; a higher one is refused too.
    return isCapability(answer, workshop) && answer["image_protocol"] == "inventory-image-receipt/1"
        && answer["max_position"] == lastImagePosition;
}

bool isLotReceipt(const Json& receipt)
{
    // An absent id fails, since an empty optional compares less than 1.
    return receipt["id"].optInt() >= 1 && receipt["component_id"].optInt() >= 1;
}

void checkSendable(const JournaledRequest& request, const QString& epoch)
{
    if (!isInventoryEpoch(epoch))
        throw Error::argument(u"Ogiltig servergeneration."_s);
    if (request.workshopId < 1 || request.targetId < 1)
        throw Error::argument(u"Ogiltigt mål."_s);
    // For a new lot the target is the workshop itself: with workshop 7, a target of 8 is refused.
    if (makesNewLot(request) && request.targetId != request.workshopId)
        throw Error::argument(u"Fel konto."_s);
    if (!makesNewLot(request) && request.operation != u"adjust")
        throw Error::argument(u"Okänd lageroperation."_s);
    if (stringOf(Json::parseText(request.body)["request_id"]).isEmpty())
        throw Error::argument(u"Spar-ID saknas."_s);
}

void checkComparable(const JournaledRequest& request, const QString& requestId)
{
    // The same rule for targets as in checkSendable(), in one expression: an unknown operation
    // gives false.
    const bool isKnown = makesNewLot(request) ? request.targetId == request.workshopId : request.operation == u"adjust";
    if (request.workshopId < 1 || request.targetId < 1 || !isKnown || !isCanonicalUuid(requestId))
        throw Error::argument(u"Ogiltig lageroperation."_s);
    // The id inside the stored body must be the one asked about, or the comparison would concern
    // another request.
    requireConsistent(Json::parseText(request.body)["request_id"] == requestId, u"Sparjournalen är inkonsekvent."_s);
}

void checkImageTarget(const ImageTarget& target)
{
    const bool isValid = target.workshopId >= 1 && target.lotId >= 1 && target.position >= 0
        && target.position <= lastImagePosition && target.size > 0 && target.size <= largestImage
        && isSha256(target.parentSha256) && isSha256(target.imageSha256) && isCanonicalUuid(target.requestId);
    if (!isValid)
        throw Error::argument(u"Ogiltigt bildkvittounderlag."_s);
}

Json validateReceiptComparison(const Json& answer, const JournaledRequest& request, const QString& requestId)
{
    // `candidate_sha256` must be a real hash already here. The equality further down could
    // otherwise hold between two missing values.
    const bool isOurs = answer["protocol"] == "inventory-online-receipt-compare/1"
        && answer["owner_id"] == request.workshopId && answer["request_id"] == requestId
        && answer["operation"] == request.operation && answer["target_id"] == request.targetId && hasEpoch(answer)
        && isSha256(stringOf(answer["candidate_sha256"]));
    requireConsistent(isOurs, u"Fel kvittosvar eller identitet."_s);

    if (answer["status"] == receipt_status::matches) {
        requireConsistent(
            answer["request_sha256"] == answer["candidate_sha256"] && isReceiptFor(answer["receipt"], request),
            u"Motstridigt historiskt kvitto."_s);
    } else {
        requireConsistent(saysNoReceipt(answer), u"Okänd kvittostatus."_s);
        // An answer without a match must not carry parts of one; a receipt beside "missing" would
        // contradict itself.
        requireConsistent(!answer.has("receipt") && !answer.has("request_sha256"), u"Motstridigt kvittosvar."_s);
    }
    return answer;
}

Json validateInventoryImageReceipt(const Json& answer, const ImageTarget& target)
{
    // Checked first, so that a fault in our own data shows as an argument error and not as a
    // contradictory receipt.
    checkImageTarget(target);
    // The stored picture's hash is checked only for its form, as it is not compared with the
    // original's.
    const bool isOurs = answer["protocol"] == "inventory-image-receipt/1" && isAboutImage(answer, target)
        && answer["parent_sha256"] == target.parentSha256 && answer["original_sha256"] == target.imageSha256
        && answer["original_size"] == target.size && isSha256(stringOf(answer["stored_sha256"]));
    requireConsistent(isOurs, u"Motstridigt bildkvitto."_s);

    const Json& image = answer["image"];
    const bool isOnOurLot =
        image["id"].optInt() >= 1 && image["lot_id"] == target.lotId && Timestamp::parse(stringOf(image["created_at"]));
    requireConsistent(isOnOurLot, u"Motstridigt bildmål."_s);
    return answer;
}

Json validateImageComparison(const Json& answer, const ImageTarget& target)
{
    const bool isOurs =
        answer["protocol"] == "inventory-image-receipt-compare/1" && isAboutImage(answer, target) && hasEpoch(answer);
    requireConsistent(isOurs, u"Fel bildavstämningssvar."_s);

    if (answer["status"] == receipt_status::matches) {
        // The receipt inside must pass in full by itself; it throws on failure, so its result is
        // not needed.
        validateInventoryImageReceipt(answer["receipt"], target);
        // Either value passes: a receipt can match although the picture is no longer available.
        requireConsistent(answer["image_available"].isBool(), u"Bildstatus saknas."_s);
    } else {
        requireConsistent(saysNoReceipt(answer), u"Okänd bildstatus."_s);
        requireConsistent(!answer.has("receipt") && !answer.has("image_available"), u"Motstridig bildstatus."_s);
    }
    return answer;
}

} // namespace dizur
