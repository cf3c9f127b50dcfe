/*
 * Plays the server side of journaled saves for workshop 7, keeping what it receives in the
 * account's own maps. A create stores a body and a receipt under the request id, an upload builds
 * on that receipt, and the compare routes report what is stored without changing it. Tests can
 * alter the maps or the epoch between requests, and the next answer follows.
 */
#include "journaled_account.h"

#include "core/sha256.h"
#include "core/text.h"
#include "services/account/settings_service.h"

namespace dizur {
namespace {

Json capability(const JournaledAccount& account)
{
    return R"({"protocol": "inventory-online-receipt/2", "image_protocol": "inventory-image-receipt/1", "owner_id": 7,
               "missing_receipt": "unknown", "max_position": 499})"_json.with("server_epoch", account.epoch);
}

// A repeated request gets the receipt of the first one and makes no second lot. The body is stored
// before the receipt is built, so lot ids count from 1.
ServerAnswer create(JournaledAccount& account, const ServerRequest& request)
{
    const QString id = request.json["request_id"].asString();
    if (!account.receipts.contains(id)) {
        account.bodies[id] = request.body;
        account.receipts[id] = Json::object({{"id", account.bodies.size()}, {"component_id", 100}});
    }
    EXPECT_EQ(request.body, account.bodies[id]) << "a request was repeated with another body";
    return account.receipts[id];
}

Json compare(const JournaledAccount& account, const ServerRequest& request)
{
    const QString id = request.json["request_id"].asString();
    // Starts as a missing receipt and is overwritten if the id is known. One hash is of the body
    // just sent and the other of the body stored, so the caller can tell whether they agree.
    Json answer = Json::object({{"protocol", "inventory-online-receipt-compare/1"}, {"owner_id", 7}, {"request_id", id},
        {"operation", "create"}, {"target_id", 7}, {"server_epoch", account.epoch},
        {"candidate_sha256", sha256(request.body)}, {"status", receipt_status::missing}});
    if (account.receipts.contains(id)) {
        answer.set("status", receipt_status::matches).set("receipt", account.receipts[id]);
        answer.set("request_sha256", sha256(account.bodies[id]));
    }
    return answer;
}

// Needs the create to have come first, as the lot id and the parent hash are taken from what it
// stored. A repeated upload is appended again, so the list counts sendings, while its receipt
// replaces the earlier one.
Json upload(JournaledAccount& account, const ServerRequest& request)
{
    const QString id = request.arguments.first();
    const QByteArray bytes = request.part("file").content;
    account.uploads.append(bytes);
    const Json image = Json::object({{"id", account.uploads.size()}, {"lot_id", account.receipts[id]["id"]},
        {"created_at", "2025-03-09T12:00:00Z"}});
    // The key is the request id and the position joined by a slash, as "r/0" for the first image
    // of request r. The comparison looks it up the same way.
    return account.imageReceipts[request.arguments.join('/')] = Json::object({{"protocol", "inventory-image-receipt/1"},
               {"owner_id", 7}, {"request_id", id}, {"position", request.id(1)},
               {"parent_sha256", sha256(account.bodies[id])}, {"original_sha256", sha256(bytes)},
               {"original_size", bytes.size()}, {"stored_sha256", sha256(bytes)}, {"image", image}});
}

Json compareImage(const JournaledAccount& account, const ServerRequest& request)
{
    Json answer = Json::object(
        {{"protocol", "inventory-image-receipt-compare/1"}, {"owner_id", 7}, {"request_id", request.arguments.first()},
            {"position", request.id(1)}, {"server_epoch", account.epoch}, {"status", receipt_status::missing}});
    // An unknown key gives a null value here and adds nothing to the map.
    if (const Json receipt = account.imageReceipts.value(request.arguments.join('/')); !receipt.isNull())
        answer.set("status", receipt_status::matches).set("receipt", receipt).set("image_available", true);
    return answer;
}

} // namespace

JournaledAccount::JournaledAccount()
{
    // The tokens and preferences must be in place before the settings are loaded, since loading
    // reads them. User 7 is also the owner named in the server's answers.
    sandbox.secureStore.values = {{"auth_access_token", "a1"}, {"auth_refresh_token", "r1"}};
    sandbox.preferences.setAll(
        Json::object({{"dizur_mode", "server"}, {"dizur_server_url", server.url()}, {"dizur_user_id", 7}}));
    settings = SettingsService::load();

    server.on(
        "GET /api/workshops/7/inventory/*/capability", [this](const ServerRequest&) { return capability(*this); });
    // Bound by reference, because binding the account itself would copy it and the handlers would
    // miss what tests change. The account must therefore stay where it was built for as long as
    // the server answers.
    server.on(createRoute, std::bind_front(create, std::ref(*this)));
    server.on(
        "POST /api/workshops/7/inventory/receipt-v2/compare/create/7", std::bind_front(compare, std::cref(*this)));
    server.on(uploadRoute, std::bind_front(upload, std::ref(*this)));
    server.on("POST /api/workshops/7/inventory/image-receipt-v1/compare/*/*",
        std::bind_front(compareImage, std::cref(*this)));
}

InventorySaveIntent JournaledAccount::newLot(const QString& name, const QByteArrayList& images) const
{
    QStringList paths;
    // Each image gets a file with a fresh name, so equal images do not share one.
    for (const QByteArray& image : images)
        paths.append(sandbox.makeFile(newUuid(), image));
    const Json row = Json::object({{"name", name}, {"quantity", 1}, {"value_number", 5.0}});
    return listInventorySaveIntent(row, save_operation::create, 7, paths);
}

} // namespace dizur
