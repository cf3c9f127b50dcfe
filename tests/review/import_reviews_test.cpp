/*
 * Drives the two import review views, one for library references and one for inventory
 * corrections, through clicks, searches and confirmations against a sample server. A preview
 * decides what can be ticked, the ticked tokens are sent in one request, and the server's receipt
 * must match what was sent before the view reports success. The tests follow that path through
 * success, refusal, a malformed preview and receipts that do not fit. They also cover when closing
 * has to ask and that a search hides proposals without unticking them.
 */
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "services/api/api_service.h"
#include "widgets/review/inventory_correction_review.h"
#include "widgets/review/inventory_library_review.h"

namespace dizur {
namespace {

const QString applyLibrary = "POST /api/workshops/7/library/apply";
const QString applyCorrections = "POST /api/workshops/7/inventory/corrections/apply";

// Only item 8 gets an identity. Item 9 has null there, so its label falls back to the section, as
// in "components · #9". The same evidence is put into each proposal.
Json proposal(const char* token, const char* kind, Id item, const char* status, const Json& proposed)
{
    const Json evidence = R"({"match": "exact", "checked_at": "2026-03-01", "description": "Tillverkarens sida",
        "url": "https://example.com/ne555"})"_json;
    return Json::object({{"token", token}, {"kind", kind}, {"section", "components"}, {"item_id", item},
        {"status", status}, {"identity", item == 8 ? R"({"source_name": "NE555"})"_json : Json()},
        {"proposed", proposed.with("evidence", evidence)}});
}

// Three of the four proposals can be ticked; "old" is "already" there and cannot. Item 8 has three
// of them, so reviewing the whole item offers two.
const Json libraryPreview = Json::object({{"items",
    Json::array({
        proposal("spec", "specification", 8, "review", R"({"label": "Matning", "value": "16", "unit": "V"})"_json),
        proposal("old", "datasheet", 8, "already", R"({"title": "Timer"})"_json),
        proposal("shop", "purchase_link", 8, "review", R"({"supplier": "ELKON"})"_json),
        proposal("other", "datasheet", 9, "review", R"({"title": "Regulator"})"_json),
    })}});

// Names only lots 8 and 9, while the preview below also has 10 and 11. Names and sources come from
// this document, changes and tokens from the preview.
const Json corrections = R"({"format": "dizur-lager-korrigering/1", "items": [
    {"lot_id": 8, "source_name": "Timer", "source_part_number": "NE555P", "evidence": [
        {"field": "name", "url": "https://example.com/ne555", "checked_at": "2026-03-01", "description": "Datablad"}]},
    {"lot_id": 9, "source_name": "Regulator"}]})"_json;

// Lot 8 has two changes and lot 9 has one, which are the numbers a receipt must give as
// "fields_audited". Lot 10 has a token but no entry in `corrections`, and lot 11 is blocked
// without a token.
const Json correctionPreview = R"({"items": [
    {"lot_id": 8, "token": "a", "status": "review", "changes": [
        {"field": "name", "old": "Timer", "new": "Timerkrets"}, {"field": "notes", "old": "", "new": "Bipolär"}]},
    {"lot_id": 9, "token": "b", "status": "review", "changes": [{"field": "package", "new": "TO-220"}]},
    {"lot_id": 10, "token": "c", "status": "review", "changes": [{"field": "name", "new": "List"}]},
    {"lot_id": 11, "status": "blocked", "reason": "Komponenten delas."}]})"_json;

class ImportReviews : public UiTest {
protected:
    void showCorrections() { show<InventoryCorrectionReview>(api, 7, corrections, correctionPreview); }

    // Must be declared before `api`: members are initialised in the order of declaration, and
    // `api` signs in to this workshop.
    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    const ApiService api{workshop.signIn()};
    const Json library = R"({"format": "dizur-lager-bibliotek/2"})"_json;
};

} // namespace

TEST_F(ImportReviews, TourSavesTheTickedReferencesInOrder)
{
    workshop.on(applyLibrary, R"({"inserted": 3})"_json);
    show<InventoryLibraryReview>(api, 7, library, libraryPreview);
    // With nothing ticked there is nothing to send, so the button is disabled. Its text carries
    // the number, and the tests find it by that text.
    EXPECT_FALSE(isEnabled("Importera 0 granskade"));
    EXPECT_FALSE(isEnabled("NE555 · #8 – Datablad: Timer"));
    click("NE555 · #8 – Matning: 16 V");
    snap("library_review");
    type("Sök lagerpost, specifikation eller leverantör", "regulator");
    click("components · #9 – Datablad: Regulator");
    // The blanks around the text are ignored, and so is case: " elkon " finds "ELKON". One of four
    // proposals is shown, but the two ticked under other searches still count.
    type("Sök lagerpost, specifikation eller leverantör", " elkon ");
    see("1 av 4 förslag · 2 valda totalt");
    click("Granska hela lagerposten");
    snap("library_review_group");
    // The group for item 8 holds "spec", "old" and "shop". "old" cannot be chosen, which leaves
    // two, and "spec" was ticked before, so the total rises only from 2 to 3.
    click("Välj 2 granskade");
    click("Importera 3 granskade");
    click("Spara");
    see("Serverkvittens: 3 sparade referenser. 0 nya PDF-jobb.");
    // The tokens go in the order they were ticked. The preview has "shop" before "other", so
    // sending them in its order would fail here. The library file itself goes along as "batch".
    EXPECT_EQ(workshop.last(applyLibrary).json,
        R"({"tokens": ["spec", "other", "shop"], "confirmed": true})"_json.with("batch", library));
    // After the receipt the selection is empty and the group can no longer be opened, so the same
    // references cannot be sent twice.
    EXPECT_FALSE(isEnabled("Importera 0 granskade"));
    EXPECT_FALSE(shows("Granska hela lagerposten"));
}

TEST_F(ImportReviews, TickedProposalsAreNotLeftUnasked)
{
    workshop.on(applyLibrary, R"({"inserted": 1})"_json);
    workshop.on(applyCorrections, R"({"applied_lot_ids": [8], "fields_audited": 2})"_json);
    // Both views run through the same steps; only the texts and the way to show them differ.
    const struct {
        const char* name;
        std::function<void()> show;
        QString tick;
        QString save;
        QString confirm;
    } reviews[] = {
        {"references", [this] { show<InventoryLibraryReview>(api, 7, library, libraryPreview); },
            "NE555 · #8 – Matning: 16 V", "Importera 1 granskade", "Spara"},
        {"corrections", [this] { showCorrections(); }, "#8 Timer", "Importera 1 korrigeringar", "Spara korrigeringar"},
    };
    for (const auto& review : reviews) {
        SCOPED_TRACE(review.name);
        review.show();
        // Closing asks only while something is ticked and unsaved: not at first, yes after a tick,
        // no once it is unticked, and no after the receipt.
        EXPECT_FALSE(closingAsks());
        click(review.tick);
        EXPECT_TRUE(closingAsks());
        EXPECT_TRUE(isSelected(review.tick));
        click(review.tick);
        EXPECT_FALSE(closingAsks());
        click(review.tick);
        click(review.save);
        click(review.confirm);
        // Waits for the receipt. Until it has arrived, the question of whether closing asks has no
        // settled answer.
        see(containing("Serverkvittens:"));
        EXPECT_FALSE(closingAsks());
    }
}

TEST_F(ImportReviews, ARefusedImportIsFinal)
{
    workshop.refuse(applyLibrary, 409);
    show<InventoryLibraryReview>(api, 7, library, libraryPreview);
    click("NE555 · #8 – Matning: 16 V");
    click("Importera 1 granskade");
    click("Spara");
    see(containing("Importen kunde inte kvitteras."));
    // A refusal ends the review: the selection is dropped and the box is locked, so a new attempt
    // needs a newly shown view.
    EXPECT_FALSE(isEnabled("NE555 · #8 – Matning: 16 V"));
    EXPECT_FALSE(isEnabled("Importera 0 granskade"));
}

TEST_F(ImportReviews, AMalformedPreviewOffersNothing)
{
    // The only item has a status but no token, kind or proposal, so the preview as a whole is
    // turned down instead of showing an empty row.
    show<InventoryLibraryReview>(api, 7, library, R"({"items": [{"status": "review"}]})"_json);
    see(containing("Granskningsunderlaget kunde inte läsas."));
    EXPECT_FALSE(shows("Avmarkera alla"));
}

TEST_F(ImportReviews, TourAppliesCorrectionsThatTheSearchHides)
{
    // The receipt lists the lots as [9, 8] although they are ticked as 8, 9, so their order is
    // free. The fields must add up: 2 for lot 8 and 1 for lot 9 make 3.
    workshop.on(applyCorrections, R"({"applied_lot_ids": [9, 8], "fields_audited": 3})"_json);
    showCorrections();
    click("#8 Timer");
    see("Före: (tomt)");
    see("Källa (2026-03-01): Datablad\nhttps://example.com/ne555");
    snap("correction_review");
    type("Sök lagerpost eller uppgift", "list");
    // "list" finds lot 10 by its new name. It cannot be ticked, although its status is "review",
    // because the correction document has no entry for it.
    EXPECT_FALSE(isEnabled("#10 (tomt)"));
    // Finds lot 9 by its new package, whatever the case. Lot 8 is hidden by this search but stays
    // ticked, so the button below says 2.
    type("Sök lagerpost eller uppgift", "to-220");
    click("#9 Regulator");
    click("Importera 2 korrigeringar");
    // Declining sends nothing and keeps both ticks. The count of one request at the end covers
    // this click too.
    click("Avbryt");
    see("4 lagerposter · 2 valda · 1 spärrade · 0 redan samma");
    click("Importera 2 korrigeringar");
    click("Spara korrigeringar");
    see(containing("Serverkvittens: 2 korrigerade lagerposter, 3 ändrade fält."));
    snap("correction_review_receipt");
    EXPECT_EQ(workshop.count(applyCorrections), 1);
    EXPECT_EQ(workshop.last(applyCorrections).json["tokens"], R"(["a", "b"])"_json);
}

TEST_F(ImportReviews, AReceiptForSomethingElseIsNotAccepted)
{
    // Lot 8 was sent with two changes. The receipts fail in turn: one field instead of two, the
    // lot listed twice, the id as text, and no list of lots.
    for (const Json& receipt : {R"({"applied_lot_ids": [8], "fields_audited": 1})"_json,
             R"({"applied_lot_ids": [8, 8], "fields_audited": 2})"_json,
             R"({"applied_lot_ids": ["8"], "fields_audited": 2})"_json, R"({"fields_audited": 2})"_json}) {
        workshop.on(applyCorrections, receipt);
        showCorrections();
        click("#8 Timer");
        click("Importera 1 korrigeringar");
        click("Spara korrigeringar");
        see(containing("Korrigeringen kunde inte kvitteras."));
        // The server may have applied the correction even though its receipt does not fit, so the
        // lot is locked against being sent again.
        EXPECT_FALSE(isEnabled("#8 Timer"));
    }
}

TEST_F(ImportReviews, AReceiptForALotWhoseIdARealCannotHoldNamesThatLot)
{
    // Beyond 2^53 a double takes both for 9007199254740992.
    const Json document = R"({"format": "dizur-lager-korrigering/1", "items": [
        {"lot_id": 9007199254740993, "source_name": "Timer"}]})"_json;
    const Json preview = R"({"items": [{"lot_id": 9007199254740993, "token": "a", "status": "review",
        "changes": [{"field": "name", "old": "Timer", "new": "Timerkrets"}]}]})"_json;
    // The first receipt names the neighbouring id, which would equal the ticked one if both were
    // compared as doubles. It must be refused, and the second, with the exact id, accepted.
    const struct {
        Json receipt;
        QString said;
    } cases[] = {
        {R"({"applied_lot_ids": [9007199254740992], "fields_audited": 1})"_json, "Korrigeringen kunde inte kvitteras."},
        {R"({"applied_lot_ids": [9007199254740993], "fields_audited": 1})"_json,
            "Serverkvittens: 1 korrigerade lagerposter, 1 ändrade fält."},
    };
    for (const auto& [receipt, said] : cases) {
        SCOPED_TRACE(said.toStdString());
        workshop.on(applyCorrections, receipt);
        show<InventoryCorrectionReview>(api, 7, document, preview);
        click("#9007199254740993 Timer");
        click("Importera 1 korrigeringar");
        click("Spara korrigeringar");
        see(containing(said));
    }
}

} // namespace dizur
