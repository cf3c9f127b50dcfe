#include "core/sha256.h"
#include "endpoint_table.h"
#include "sample/sample_stock.h"

namespace dizur {

class ReceiptsTest : public EndpointTest {
protected:
    // One altered member, and the refusal it must cause, written without the "Bad state: " that
    // text() puts before it.
    struct Tampering {
        const char* key;
        Json value;
        QString refusal;
    };

    /// Replays the genuine answer of `call` with one member changed at a time.
    void expectRefused(const std::function<Task<>()>& call, const Json& genuine, const QList<Tampering>& cases)
    {
        // The unaltered answer has to pass first. Otherwise a case below could be refused for some
        // reason other than its altered member.
        server.on(StandInServer::anyRoute, genuine);
        await(call());
        for (const auto& [key, value, refusal] : cases) {
            server.on(StandInServer::anyRoute, genuine.with(key, value));
            EXPECT_EQ(errorOf(call()).text(), "Bad state: " + refusal) << key;
        }
    }

    // Members are initialised in the order they are declared, and each of `body`, `request` and
    // `image` is built from earlier ones, so this order must be kept.
    const QString id = "aaaaaaaa-0000-4000-8000-000000000001";
    const QString epoch = "1-0123456789abcdef0123456789abcdef";
    const QString body = R"({"quantity_delta": 5, "request_id": "%1"})";
    // The 7 is the account in the path and the 3 is the target, as in
    // "/api/workshops/7/inventory/receipt-v2/adjust/3".
    const JournaledRequest request{"adjust", 7, 3, body.arg(id)};
    // The 0 is the position, which ends the path of the image calls. The first hash ties the image
    // to the exact bytes of the request body, and the last 3 is the length of "png", sent as
    // original_size.
    const ImageTarget image{7, id, 0, 3, sha256(request.body.toUtf8()), sha256("png"), 3};
};

TEST_F(ReceiptsTest, Endpoints)
{
    const QString base = " /api/workshops/7/inventory/";
    // Both saves report a failure with this text, which also tells the user that the request is
    // still in the save journal.
    const QString unsaved = "Bad state: Kvitterat lagersparande: HTTP 500. Begäran är kvar i sparjournalen.";
    // Each row gives a call, the request it must make, its error text, the body it sends and its
    // time limit, followed by two flags. An adjustment puts its target last in the path, whereas
    // "from-component" carries the account as its target and its path ends with the operation.
    check({
        {CALL(receipts().requireInventoryReceiptProtocol(7)), "GET" + base + "receipt-v2/capability",
            "Bad state: Servern stöder inte verifierat kvitterat lagersparande.", "", 15s, noRefresh, ignoresDetail},
        {CALL(receipts().requireInventoryImageProtocol(7)), "GET" + base + "image-receipt-v1/capability",
            "Bad state: Bildkvittoprotokollet saknas.", "", 15s, noRefresh, ignoresDetail},
        {CALL(receipts().sendJournaledInventory(request, epoch)), "POST" + base + "receipt-v2/adjust/3", unsaved,
            request.body, 45s, noRefresh, ignoresDetail},
        {CALL(receipts().sendJournaledInventory({"from-component", 7, 7, request.body}, epoch)),
            "POST" + base + "receipt-v2/from-component", unsaved, request.body, 45s, noRefresh, ignoresDetail},
        {CALL(receipts().compareInventoryReceipt(request, id)), "POST" + base + "receipt-v2/compare/adjust/3",
            "Bad state: Kvittokontroll inte tillgänglig. HTTP 500.", request.body, 15s, noRefresh, ignoresDetail},
        {CALL(receipts().sendJournaledInventoryImage(image, "png", epoch)),
            "POST" + base + "image-receipt-v1/" + id + "/0", "Bad state: Bildöverföring: HTTP 500.",
            "file=@original-image", 60s, noRefresh, ignoresDetail},
        {CALL(receipts().compareInventoryImageReceipt(image)), "POST" + base + "image-receipt-v1/compare/" + id + "/0",
            "Bad state: Bildavstämning: HTTP 500.",
            uR"({"parent_sha256":"%1","original_sha256":"%2","original_size":3})"_s.arg(
                image.parentSha256, image.imageSha256),
            30s, noRefresh, ignoresDetail},
    });
}

TEST_F(ReceiptsTest, BadArgumentsAreRefusedBeforeAnythingIsSent)
{
    // Copies the valid image and changes one member through a pointer to member. The parameters
    // are `auto` because the members differ in type.
    const auto imageWith = [&](auto member, auto value) {
        ImageTarget changed = image;
        changed.*member = value;
        return changed;
    };
    const QString badImage = "Ogiltigt bildkvittounderlag.";
    // Several cases lie just past a limit: position 500 follows the highest allowed 499, and
    // 20,971,521 bytes is one more than 20 MiB. For "create" the target must equal the account, so
    // 7 with 8 is refused. "jpg" is as long as "png", so only its hash gives it away.
    const std::pair<std::function<Task<>()>, QString> cases[] = {
        {CALL(receipts().requireInventoryImageProtocol(0)), "Ogiltigt konto."},
        {CALL(receipts().sendJournaledInventory(request, epoch.toUpper())), "Ogiltig servergeneration."},
        {CALL(receipts().sendJournaledInventory({"adjust", 7, 0, request.body}, epoch)), "Ogiltigt mål."},
        {CALL(receipts().sendJournaledInventory({"create", 7, 8, request.body}, epoch)), "Fel konto."},
        {CALL(receipts().sendJournaledInventory({"delete", 7, 7, request.body}, epoch)), "Okänd lageroperation."},
        {CALL(receipts().sendJournaledInventory({"create", 7, 7, "{}"}, epoch)), "Spar-ID saknas."},
        {CALL(receipts().compareInventoryReceipt(request, id.toUpper())), "Ogiltig lageroperation."},
        {CALL(receipts().compareInventoryReceipt({"create", 7, 7, "{}"}, id)), "Sparjournalen är inkonsekvent."},
        {CALL(receipts().compareInventoryImageReceipt(imageWith(&ImageTarget::position, 500))), badImage},
        {CALL(receipts().compareInventoryImageReceipt(imageWith(&ImageTarget::size, 20'971'521))), badImage},
        {CALL(receipts().sendJournaledInventoryImage(image, "jpg", epoch)), "Ogiltig generation eller bildhash."},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(errorOf(call()).message(), expected);
}

TEST_F(ReceiptsTest, ASaveIsBookedOnceAndATamperedReceiptIsRefused)
{
    SampleWorkshop workshop;
    const ReceiptsApi receipts = ApiService(workshop.signIn()).receipts();
    ASSERT_EQ(await(receipts.requireInventoryImageProtocol(7)), epoch);
    // Asked before anything is saved, so this is the server's answer for a request it does not
    // know. It is replayed further down.
    const Json unknown = await(receipts.compareInventoryReceipt(request, id));
    // The save reaches the workshop but its answer is lost, so the client sees a transport error
    // and cannot tell whether it was booked. The comparison and the repeated save below settle
    // that.
    workshop.loseNextAnswer("POST /**");
    EXPECT_EQ(errorOf(receipts.sendJournaledInventory(request, epoch)).kind(), Error::Kind::Transport);
    const Json comparison = await(receipts.compareInventoryReceipt(request, id));
    const Json receipt = await(receipts.sendJournaledInventory(request, epoch));
    // The same request was sent twice with a delta of 5. Had both been booked, the quantity would
    // be 490.
    EXPECT_EQ(sample::lot(workshop, 3)["quantity"], 485);
    const Json imageReceipt = await(receipts.sendJournaledInventoryImage(image, "png", epoch));
    const Json imageComparison = await(receipts.compareInventoryImageReceipt(image));

    // One answer serves both capability checks below. The image check also holds the server to a
    // highest position of 499.
    const Json capability = R"({"protocol": "inventory-online-receipt/2", "image_protocol": "inventory-image-receipt/1",
        "owner_id": 7, "missing_receipt": "unknown", "max_position": 499})"_json.with("server_epoch", epoch);
    const QString wrongProtocol = "Fel kvittoprotokoll, konto eller servergeneration.";
    expectRefused(CALL(receipts().requireInventoryReceiptProtocol(7)), capability,
        {{"owner_id", 8, wrongProtocol}, {"server_epoch", "0-1", wrongProtocol},
            {"missing_receipt", "", wrongProtocol}});
    expectRefused(CALL(receipts().requireInventoryImageProtocol(7)), capability,
        {{"max_position", 500, "Fel bildkvittoprotokoll eller generation."}});
    // The text "3" is refused where the genuine receipt passes, so the type of the id counts and
    // not just its digits.
    expectRefused(CALL(receipts().sendJournaledInventory(request, epoch)), receipt,
        {{"id", "3", "Ogiltigt serverkvitto. Begäran bevaras."}});

    // An answer about another request is told apart from one that names the right request but
    // contradicts it by its hash or its receipt.
    const QString notOurs = "Fel kvittosvar eller identitet.";
    const QString contradicts = "Motstridigt historiskt kvitto.";
    expectRefused(CALL(receipts().compareInventoryReceipt(request, id)), comparison,
        {{"target_id", 4, notOurs}, {"operation", "create", notOurs}, {"request_id", "x", notOurs},
            {"request_sha256", sha256("x"), contradicts}, {"receipt", receipt.with("id", 4), contradicts},
            {"status", "booked", "Okänd kvittostatus."}});
    // Even the answer for an unknown request must carry the request's hash, so null in its place
    // is refused.
    expectRefused(CALL(receipts().compareInventoryReceipt(request, id)), unknown,
        {{"request_sha256", nullptr, "Motstridigt kvittosvar."}});

    // Alterations of the receipt itself and of the image described inside it get different
    // refusals. Lot 4 is not the lot 3 that was asked for, and "igår" is not a point in time.
    const QString otherImage = "Motstridigt bildkvitto.";
    expectRefused(CALL(receipts().sendJournaledInventoryImage(image, "png", epoch)), imageReceipt,
        {{"position", 1, otherImage}, {"original_size", 4, otherImage}, {"parent_sha256", sha256("x"), otherImage},
            {"image", imageReceipt["image"].with("lot_id", 4), "Motstridigt bildmål."},
            {"image", imageReceipt["image"].with("created_at", "igår"), "Motstridigt bildmål."}});
    // The number 1 does not pass for true in image_available. "missing_unknown" is refused as
    // contradicting the rest of the answer, while an empty status is refused as unknown.
    expectRefused(CALL(receipts().compareInventoryImageReceipt(image)), imageComparison,
        {{"owner_id", 8, "Fel bildavstämningssvar."}, {"receipt", imageReceipt.with("position", 1), otherImage},
            {"image_available", 1, "Bildstatus saknas."}, {"status", "missing_unknown", "Motstridig bildstatus."},
            {"status", "", "Okänd bildstatus."}});
}

} // namespace dizur
