/*
 * Stores the answer to a change under a key from the client, so that a repeat gets the stored
 * answer and not a second booking. Saving a lot and saving an image follow the same steps: check
 * the epoch, look up the key, do the work if nothing is stored, then compare the hash of what was
 * sent with the stored one. The compare handlers look up the same receipts but book nothing. An
 * image refers to the receipt of its lot, so the lot must be saved first.
 */
#include "core/sha256.h"
#include "sample/sample_stock.h"

// Changes that may arrive more than once and are booked at most once. Tables: "offline_bookings", "receipts" and
// "image_receipts".
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

// A repeat is known by its client_id alone; the rest of its body isn't compared. It gets the first
// reply back with another status, so resulting_quantity is the stock right after the first
// booking, even if more has moved since.
ServerAnswer bookOffline(Workshop& workshop, const ServerRequest& request)
{
    const Json& body = request.json;
    const QString operation = request.arguments[0];
    SampleTable& bookings = workshop.table("offline_bookings");
    if (const JsonList earlier = bookings.where("client_id", body["client_id"]); !earlier.isEmpty())
        return earlier.first().with("status", "already_applied");

    // The sign comes from the address: a quantity of 3 becomes 3 for "deposit" and -3 for any
    // other operation.
    const qint64 delta = body["quantity"].asInt() * (operation == "deposit" ? 1 : -1);
    // Booked before the reply is stored. If this throws, the client_id stays unused and the client
    // can try again with it.
    const Json transaction = book(workshop, body["lot_id"].asInt(), delta, body);
    return bookings.add(Json::object({{"client_id", body["client_id"]}, {"operation", operation}, {"status", "applied"},
        {"inventory_transaction_id", transaction["id"]}, {"resulting_quantity", transaction["resulting_quantity"]}}));
}

Json header(Workshop& workshop, const char* protocol)
{
    return Json::object({{"protocol", protocol}, {"owner_id", workshop.user["id"]}, {"server_epoch", workshop.epoch}});
}

Json capability(Workshop& workshop)
{
    return header(workshop, "inventory-online-receipt/2").with("missing_receipt", "unknown");
}

// Throws its answer, so a caller needs no check of its own, and it must run before anything is
// booked.
void requireEpoch(Workshop& workshop, const ServerRequest& request)
{
    if (request.header("X-Inventory-Epoch") != workshop.epoch)
        throw ServerAnswer::error(409, "Fel servergeneration.");
}

/// Null when there is none.
Json storedReceipt(Workshop& workshop, const char* table, const QString& key)
{
    return workshop.table(table).where("key", key).value(0);
}

// Three routes lead here, and the fields of the body decide what is done, not the address. A
// quantity_delta adjusts a lot, a component_id adds a lot to a known component, and a body with
// neither is a new lot by itself.
Json carryOut(Workshop& workshop, const ServerRequest& request)
{
    const Json& body = request.json;
    if (body.has("quantity_delta")) {
        // The lot's id is the second star, which among the saving routes is found just in the one
        // for adjusting.
        book(workshop, request.id(1), body["quantity_delta"].asInt(), body);
        return lot(workshop, request.id(1));
    }
    if (body.has("component_id"))
        requireUnchanged(workshop, body["expected_inventory"]["id"].asInt(), body["expected_inventory"]);
    return addLot(workshop, body);
}

ServerAnswer save(Workshop& workshop, const ServerRequest& request)
{
    requireEpoch(workshop, request);
    const QString key = request.json["request_id"].asString();
    // Taken over the raw bytes, so a repeat must be sent byte for byte. The same JSON with other
    // spacing counts as a different request.
    const QString hash = sha256(request.body);
    Json stored = storedReceipt(workshop, "receipts", key);
    if (stored.isNull()) {
        const Json receipt = carryOut(workshop, request);
        // Stored after the work is done: if carryOut throws, no receipt is left and the same
        // request_id can be used again.
        stored = workshop.table("receipts").add(Json::object({{"key", key}, {"sha256", hash}, {"receipt", receipt}}));
    }
    // A receipt made just now matches by itself. An older one matches if the bytes are the same;
    // otherwise the key was used for something else, and the old receipt stays as it was.
    return stored["sha256"] == hash ? stored["receipt"] : ServerAnswer::error(409, "Spar-ID:t är redan använt.");
}

const char* comparisonStatus(const Json& stored, const Json& hash)
{
    if (stored.isNull())
        return "missing_unknown";
    return stored["sha256"] == hash ? "historical_receipt_matches" : "historical_receipt_mismatch";
}

// Expects the same bytes that were sent to save, since it hashes them the same way. The epoch
// isn't required to match here; the answer carries the server's own for the client to compare.
ServerAnswer compare(Workshop& workshop, const ServerRequest& request)
{
    const QString key = request.json["request_id"].asString();
    const QString hash = sha256(request.body);
    const Json stored = storedReceipt(workshop, "receipts", key);
    Json answer = header(workshop, "inventory-online-receipt-compare/1");
    answer.merge(Json::object({{"request_id", key}, {"operation", request.arguments[1]}, {"target_id", request.id(2)},
        {"candidate_sha256", hash}, {"status", comparisonStatus(stored, hash)}}));
    // Without a stored receipt the left side is null and doesn't equal a hash, so the receipt goes
    // out on a true match alone.
    if (stored["sha256"] == hash)
        answer.set("request_sha256", hash).set("receipt", stored["receipt"]);
    return answer;
}

// Both image routes that take a position have the request as star 1 and the position as star 2, so
// saving and comparing build the same key, such as "abc/0".
QString imageKey(const ServerRequest& request)
{
    return request.arguments[1] + '/' + request.arguments[2];
}

Json imageHeader(Workshop& workshop, const char* protocol, const ServerRequest& request)
{
    return header(workshop, protocol).set("request_id", request.arguments[1]).set("position", request.id(2));
}

ServerAnswer saveImage(Workshop& workshop, const ServerRequest& request)
{
    requireEpoch(workshop, request);
    const Json parent = storedReceipt(workshop, "receipts", request.arguments[1]);
    const QByteArray content = request.part("file").content;
    const QString hash = sha256(content);
    // The first hash ties the image to the saved request, the second shows that the bytes arrived
    // whole. If the parent was never saved, its hash is null and doesn't match the one sent.
    if (parent["sha256"] != request.header("X-Inventory-Request-Sha256") || hash != request.header("X-Image-Sha256"))
        return ServerAnswer::error(409, "Bilden hör inte till begäran.");

    Json stored = storedReceipt(workshop, "image_receipts", imageKey(request));
    if (stored.isNull()) {
        Json receipt = imageHeader(workshop, "inventory-image-receipt/1", request);
        // The picture is added to the lot while the receipt is being built, so a repeat, which
        // skips this block, adds no second picture. It is stored as it came, hence one hash for
        // both original and stored.
        receipt.merge(Json::object(
            {{"parent_sha256", parent["sha256"]}, {"original_sha256", hash}, {"original_size", content.size()},
                {"stored_sha256", hash}, {"image", addLotImage(workshop, parent["receipt"]["id"].asInt(), content)}}));
        stored = workshop.table("image_receipts")
                     .add(Json::object({{"key", imageKey(request)}, {"sha256", hash}, {"receipt", receipt}}));
    }
    return stored["sha256"] == hash ? stored["receipt"] : ServerAnswer::error(409, "Bildplatsen är redan använd.");
}

ServerAnswer compareImage(Workshop& workshop, const ServerRequest& request)
{
    const Json stored = storedReceipt(workshop, "image_receipts", imageKey(request));
    // No file is sent here, so the client's own hash is taken at its word.
    const Json& hash = request.json["original_sha256"];
    Json answer = imageHeader(workshop, "inventory-image-receipt-compare/1", request);
    answer.set("status", comparisonStatus(stored, hash));
    if (stored["sha256"] == hash) {
        answer.set("receipt", stored["receipt"]);
        // The receipt can outlive the picture, so whether the image still exists is looked up
        // separately.
        answer.set("image_available", workshop.table("lot_images").has(stored["receipt"]["image"]["id"].asInt()));
    }
    return answer;
}

void addRoutes(Workshop& workshop)
{
    workshop.route("POST /api/offline-inventory/*", bookOffline);

    workshop.on("GET /api/workshops/*/inventory/receipt-v2/capability", [&](auto&) { return capability(workshop); });
    workshop.route("POST /api/workshops/*/inventory/receipt-v2/create", save);
    workshop.route("POST /api/workshops/*/inventory/receipt-v2/from-component", save);
    workshop.route("POST /api/workshops/*/inventory/receipt-v2/adjust/*", save);
    workshop.route("POST /api/workshops/*/inventory/receipt-v2/compare/*/*", compare);

    workshop.on("GET /api/workshops/*/inventory/image-receipt-v1/capability", [&](auto&) {
        return capability(workshop).with("image_protocol", "inventory-image-receipt/1").with("max_position", 499);
    });
    workshop.route("POST /api/workshops/*/inventory/image-receipt-v1/*/*", saveImage);
    workshop.route("POST /api/workshops/*/inventory/image-receipt-v1/compare/*/*", compareImage);
}

const SampleFeature feature(addRoutes, nullptr, SampleFeature::Stage::Basic);

} // namespace
} // namespace dizur::sample
