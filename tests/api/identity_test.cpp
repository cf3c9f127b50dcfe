/*
 * Checks how the client corrects the identity of a stock lot: preview, apply, history and undo.
 * The fixture builds one consistent set of server replies, all for lot 1 and component 2 with the
 * same revision and epoch, and the tests hand them out or alter one value at a time. The first
 * test compares requests and error texts, the second follows the choice between split and
 * correction in place, and the third shows which calls are stopped before sending and which
 * replies are rejected.
 */
#include "endpoint_table.h"
#include "models/stock/identity_fields.h"

namespace dizur {

/// Lot 1 is the only lot of component 2, and is renamed from "Gammal" to "Ny".
class IdentityTest : public EndpointTest {
protected:
    // Goes through identityFields() so that the form has an entry for each known field, blank
    // except for the name. A field added to that list is therefore covered without a change here.
    static InventoryIdentityCorrection::Form formNamed(const QString& name)
    {
        InventoryIdentityCorrection::Form form;
        for (const IdentityField& field : identityFields())
            form[field.key] = field.key == "name" ? name : "";
        return form;
    }

    // The members from here on are initialised in the order of declaration, and later ones read
    // earlier ones: common needs revision and epoch, single needs common and before, shared needs
    // single. Moving one above its source would read an object that is not yet constructed.
    const QString epoch = "1-" + QString(32, 'e');
    const QString revision = QString(64, 'a');
    const InventoryIdentityCorrection::Form form = formNamed("Ny");
    const Json before = InventoryIdentityCorrection::metadata(formNamed("Gammal"));
    const Json after = InventoryIdentityCorrection::metadata(form);
    // The spaces around the reason are deliberate: the expected request bodies hold "Skäl" without
    // them, which shows that the client trims it.
    const IdentityConsent consent{" Skäl ", true, true};

    const Json common = R"({"lot_id": 1, "component_id": 2, "quantity": 4, "location": null, "eligible": true,
        "blockers": [], "image_ids": []})"_json.set("revision", revision)
                            .set("server_epoch", epoch);
    const Json single = R"({"mode": "single", "image_count": 0, "transaction_count": 0, "shared_lot_ids": [1],
        "requires_explicit_metadata": true, "requires_queue_review": true})"_json.merge(common)
                            .set("metadata", before);
    // Lots 1 and 5 share the component here, whereas single lists lot 1 alone. That difference
    // goes with the mode, which selects the path used when the correction is applied.
    const Json shared = single.with("mode", "split").with("shared_lot_ids", Json::array({1, 5}));
    const Json entry = R"({"audit_id": 9, "source_component_id": 2, "new_component_id": 2, "mode": "single",
        "reason": "Skäl", "created_at": "2025-03-09T12:00:00Z"})"_json.set("before_metadata", before)
                           .set("after_metadata", after);
    const Json history =
        common.with("write_allowed", false).set("current_metadata", after).set("entries", Json::array({entry}));
    // Undoing brings back the old metadata except that pinout_verified is false. The audit_id
    // matches the entry in history.
    const Json undo = R"({"audit_id": 9, "retains_individual_identity": true})"_json.merge(common)
                          .set("current_metadata", after)
                          .set("restore_metadata", before.with("pinout_verified", false));
};

TEST_F(IdentityTest, Endpoints)
{
    const QString previewAgain = "Bad state: Identitetskorrigering: HTTP 500. Ny förhandsgranskning krävs.";
    const QString checkLot = "Bad state: Identitetskorrigering: HTTP 500. Kontrollera lagerposten innan nytt försök.";
    // Both values go into one arg() call, which substitutes them in a single pass, so a percent
    // sign inside the metadata could not be mistaken for a placeholder.
    const QString correction =
        uR"({"expected_revision":"%1","metadata":%2,"reason":"Skäl",)"
        R"("confirmed_individual_identity":true,"confirmed_queues_checked":true})"_s.arg(revision, after.encode());
    // An undo names the audit entry and sends no metadata. The same consent appears here as
    // confirmed_restore_previous_values instead of confirmed_individual_identity.
    const QString undoing =
        uR"({"audit_id":9,"expected_revision":"%1","reason":"Skäl",)"
        R"("confirmed_restore_previous_values":true,"confirmed_queues_checked":true})"_s.arg(revision);
    // The two split calls differ only in the preview passed: shared goes to identity-split and
    // single to identity-correction, with the same body. Previews and history are listed with 20s,
    // changes with 90s.
    check({
        {CALL(identity().previewInventoryIdentitySplit(1, 2)), "GET /api/inventory/1/identity-split/preview",
            previewAgain, "", 20s, noRefresh, ignoresDetail},
        {CALL(identity().applyInventoryIdentitySplit(shared, form, consent)), "POST /api/inventory/1/identity-split",
            checkLot, correction, 90s, noRefresh, ignoresDetail},
        {CALL(identity().applyInventoryIdentitySplit(single, form, consent)),
            "POST /api/inventory/1/identity-correction", checkLot, correction, 90s, noRefresh, ignoresDetail},
        {CALL(identity().inventoryIdentityHistory(1, 2)), "GET /api/inventory/1/identity-history", checkLot, "", 20s,
            noRefresh, ignoresDetail},
        {CALL(identity().previewInventoryIdentityUndo(history)), "GET /api/inventory/1/identity-undo/preview",
            previewAgain, "", 20s, noRefresh, ignoresDetail},
        {CALL(identity().applyInventoryIdentityUndo(history, undo, consent)), "POST /api/inventory/1/identity-undo",
            checkLot, undoing, 90s, noRefresh, ignoresDetail},
    });
    // Looks at the latest request, so it depends on the undo being the last row of the table.
    EXPECT_EQ(server.last().header("X-Inventory-Epoch"), epoch);
}

TEST_F(IdentityTest, ALotThatSharesNothingIsPreviewedAsACorrectionInPlace)
{
    // A lambda, because each call must send a new request after the server's answer has been
    // changed.
    const auto preview = [&] { return api.identity().previewInventoryIdentitySplit(1, 2); };
    const QString split = "GET /api/inventory/1/identity-split/preview";
    const QString inPlace = "GET /api/inventory/1/identity-correction/preview";
    server.on(split, shared);
    EXPECT_EQ(await(preview()), shared);
    server.on(split, single);
    EXPECT_EQ(errorOf(preview()).message(), "Fel korrigeringsläge.");

    // A split that is blocked with not_shared makes the client ask the correction path instead and
    // return that answer. The replies after this one alter the second step: wrong mode, then lot 5
    // when lot 1 was asked for.
    server.on(
        split, single.with("mode", "split").with("eligible", false).with("blockers", Json::array({"not_shared"})));
    server.on(inPlace, single);
    EXPECT_EQ(await(preview()), single);
    server.on(inPlace, shared);
    EXPECT_EQ(errorOf(preview()).message(), "Fel korrigeringsläge.");
    server.on(inPlace, single.with("lot_id", 5));
    EXPECT_EQ(errorOf(preview()).kind(), Error::Kind::Format);

    // The redirect is reported as an error with its status, not followed.
    server.on(split, ServerAnswer::error(302).withHeader("Location", "/elsewhere"));
    EXPECT_TRUE(errorOf(preview()).message().contains("HTTP 302"));
}

TEST_F(IdentityTest, NothingIsSentWithoutConsentAndNoResultIsTakenOnTrust)
{
    const IdentityApi identity = api.identity();
    EXPECT_EQ(errorOf(identity.inventoryIdentityHistory(0, 2)).message(), "Ogiltig lagerpost.");
    // Each entry has one defect: a blank reason, a reason of 501 characters, or one of the two
    // confirmations missing. A check that was dropped would thus show up on its own.
    const IdentityConsent lacking[] = {
        {"  ", true, true}, {QString(501, 'x'), true, true}, {"Skäl", false, true}, {"Skäl", true, false}};
    for (const IdentityConsent& given : lacking) {
        EXPECT_EQ(errorOf(identity.applyInventoryIdentitySplit(single, form, given)).message(),
            "Granskning och motivering krävs.");
        EXPECT_EQ(errorOf(identity.applyInventoryIdentityUndo(history, undo, given)).message(),
            "Granskning och motivering krävs.");
    }

    // From here the server accepts everything but answers without the expected content, so the
    // four calls must fail on format even though the status is a success.
    server.on("* /**", ServerAnswer::ok());
    EXPECT_EQ(errorOf(identity.applyInventoryIdentitySplit(single, form, consent)).kind(), Error::Kind::Format);
    EXPECT_EQ(errorOf(identity.inventoryIdentityHistory(1, 2)).kind(), Error::Kind::Format);
    EXPECT_EQ(errorOf(identity.previewInventoryIdentityUndo(history)).kind(), Error::Kind::Format);
    EXPECT_EQ(errorOf(identity.applyInventoryIdentityUndo(history, undo, consent)).kind(), Error::Kind::Format);
    // Exactly the four calls just above. The history call with lot 0 and the eight calls with
    // lacking consent came earlier on the same server and must have added nothing.
    EXPECT_EQ(server.count(), 4);
}

} // namespace dizur
