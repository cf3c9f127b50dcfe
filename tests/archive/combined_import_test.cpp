/*
 * Drives the combined import screen by its visible texts against a sample workshop server, then
 * checks what the screen shows, which requests the server recorded and which backups lie on disk.
 * read() opens the screen once and feeds it a file through the file picker; importAll() chooses,
 * imports and approves. Held, refused or scripted answers must be set up before the click that
 * sends the request they concern. Recorded requests add up during a test until forgetRequests() is
 * called, so a count covers what was sent since then.
 */
#include "core/lists.h"
#include "driver/ui_test.h"
#include "import_files.h"
#include "sample/sample_stock.h"
#include "screens/archive/inventory_combined_import_screen.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/picture.h"

namespace dizur {
namespace {

using namespace imports;

// The 7 is also the owner_id that source() writes into a document, which is why a file with owner
// 8 is refused.
const QString aiApply = "POST /api/workshops/7/inventory/ai-values/batch-apply";
const QString metadataApply = "POST /api/workshops/7/inventory/metadata/batch-apply";
const QString correctionPreview = "POST /api/workshops/7/inventory/corrections/preview";
const QString enqueue = "POST /api/inventory/datasheets/queue/enqueue";

class CombinedImportTest : public UiTest {
protected:
    Json lot(Id id) { return sample::lot(workshop, id); }

    /// Three safe proposals, one that the lot already holds, and one for a lot that has been renamed since.
    Json sampleBatch()
    {
        // Safe proposals are counted by kind and not by lot: lot 1 brings both an AI value and
        // metadata, lot 6 metadata alone, which makes 1 + 2 = 3 safe in a batch of four lots.
        return document(batchFormat,
            {item(lot(1), R"({"datasheet_url": "https://example.com/mf25.pdf", "package": "0207"})"_json, aiValue()),
                item(lot(6), R"({"manufacturer": "Elkon"})"_json), item(lot(8), R"({"package": "DIP-8"})"_json),
                item(lot(5).with("name", "Elektrolyt"), R"({"pitch_mm": 3.5})"_json)});
    }

    Json largeBatch(int count)
    {
        // The lots must exist in the workshop with the same identity as the items, so both are
        // built by plainLot(). A count of 230 adds lots 1001 to 1230, clear of the low ids that
        // the other tests use.
        for (Id id = 1001; id <= 1000 + count; ++id)
            workshop.table("lots").add(plainLot(id));
        return document(batchFormat, linkItems(1001, count));
    }

    /// `discarding`: what is chosen in the batch under review is let go when asked.
    void read(const QByteArray& content, bool discarding = false)
    {
        // exchange() yields the old value, so the screen is opened at the first read and later
        // reads meet the same screen, with whatever is still chosen in it.
        if (!std::exchange(isOpen, true))
            show<InventoryCombinedImportScreen>(settings);
        // The pick is laid ready before the click, since the click is what asks for the file.
        sandbox.pickers.willPick(sandbox.makeFile("import.json", content));
        click("Läs samlad JSON-fil");
        if (discarding)
            click("Kasta");
        settle();
    }

    // The labels are matched by a part of their text because they carry the number of safe
    // proposals, which differs between the tests. The last click approves the question raised by
    // the second.
    void importAll()
    {
        click(containing("Markera alla säkra ("));
        click(containing(" säkra förslag"));
        click("Godkänn import och PDF-kö");
        settle();
    }

    QList<FolderEntry> backups() const { return listFolder(applicationSupportPath("dizur_combined_batch_backups")); }
    QList<qsizetype> sizesSent(const QString& route, const char* key) const
    {
        // Gives one size per recorded request, in the order sent: 230 lots that go out in rounds
        // of at most 100 give 100, 100, 30.
        return mapped(workshop.requests(route), [&](const ServerRequest& request) { return request.json[key].size(); });
    }

    // Must stay declared ahead of `settings`: members are initialised in the order of declaration,
    // and signIn() is called on this one.
    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
    bool isOpen = false;
};

TEST_F(CombinedImportTest, TourImportsTheBatchOfAPackageAfterABackup)
{
    const Json tool = R"({"section": "tools", "item_id": 1, "source_name": "Lödstation"})"_json;
    const Json before = lot(1);
    const Json batch = sampleBatch();
    // Tells read() that the screen is already open; otherwise it would open a second one.
    isOpen = show<InventoryCombinedImportScreen>(settings);
    snap("import-empty");
    read(package({batch, document(libraryFormat, {tool}),
                     document(correctionFormat, {item(lot(9), R"({"name": "7805"})"_json)})})
            .toUtf8(2));
    see("Del 3: Korrigeringar");
    snap("import-package");
    click("Del 1: Metadata, AI-värden och PDF-kö");
    see("AI-värden: 1 säkra · Metadata: 2 säkra · Totalt 4 lagerposter");
    EXPECT_FALSE(shows("Läs samlad JSON-fil"));
    click("Markera alla säkra (3)");
    EXPECT_TRUE(isSelected("AI-värde: Säker · 4.7 kΩ"));
    snap("import-review");

    // Holding the AI write stops the import at its first change. The backup folder is listed
    // before release(), so a copy found there was made before the server had written anything.
    workshop.hold(aiApply);
    click("Importera 3 säkra förslag");
    see(containing("Du har valt 1 AI-värden och 2 metadataförslag."));
    snap("import-approval");
    click("Godkänn import och PDF-kö");
    workshop.waitFor(aiApply);
    const QList<FolderEntry> saved = backups();
    workshop.release();
    // Stops the test here if there is no backup, as saved[0] is used below. It stands after
    // release() so that a failure does not leave the request held.
    ASSERT_EQ(saved.size(), 1);
    const Json backup = Json::parse(readFile(saved[0].path));
    // Encoded text is compared, so the order of keys and the way numbers are written count too.
    EXPECT_EQ(backup["live_lots_before"].at(0).encode(), before.encode());
    EXPECT_EQ(backup["selected_metadata_lot_ids"], "[1, 6]"_json);
    EXPECT_EQ(backup["proposals"], Json(batch["items"].items().first(2)));

    // The queue counts two lots although lot 6 was only given a manufacturer: an approved lot need
    // not have a new link to be queued.
    see("AI-värden: 1 skrivna. Metadataomgång: 2 granskade, 2 lagerposter uppdaterade. PDF-kö: 2 godkända lagerposter "
        "kölagda/återanvända. Före-importkopia: "
        + saved[0].path);
    snap("import-receipt");
    EXPECT_EQ(lot(6)["manufacturer"], "Elkon");
    // The item for lot 5 names it "Elektrolyt", so its identity does not match and the proposed
    // 3.5 is not written.
    EXPECT_EQ(lot(5)["pitch_mm"], 5);
    EXPECT_EQ(workshop.last(enqueue).json["expected_sources"].at(0).encode(),
        R"({"lot_id":1,"component_id":101,"source_name":"Motstånd 4,7 kΩ","source_part_number":"MF25-4K7",)"
        R"("datasheet_url":"https://example.com/mf25.pdf"})");

    // Opening the part again reviews it against the lots as they now are: what was just written is
    // no longer a proposal, which leaves 0 safe.
    click("Tillbaka");
    click("Del 1: Metadata, AI-värden och PDF-kö");
    see("AI-värde: Redan samma · 4.7 kΩ");
    EXPECT_FALSE(isEnabled("Markera alla säkra (0)"));
}

TEST_F(CombinedImportTest, WhatIsChosenInTheBatchIsNotLeftOrReplacedUnasked)
{
    read(sampleBatch().toUtf8());
    EXPECT_FALSE(closingAsks());
    click("Markera alla säkra (3)");
    EXPECT_TRUE(closingAsks());

    // The new file has the same content as the old, so the change from 3 chosen to 0 shows that it
    // really was read. After "Avbryt" the old choice must still stand.
    sandbox.pickers.willPick(sandbox.makeFile("annan.json", sampleBatch().toUtf8()));
    click("Läs samlad JSON-fil");
    see("Kasta ändringarna?");
    click("Avbryt");
    see("Importera 3 säkra förslag");
    click("Läs samlad JSON-fil");
    click("Kasta");
    see("Importera 0 säkra förslag");

    importAll();
    see(containing("Samlad import färdig."));
    EXPECT_FALSE(closingAsks());
}

TEST_F(CombinedImportTest, ABadFileGetsItsOwnMessageAndNothingIsSent)
{
    const QByteArray sound = sampleBatch().toUtf8();
    const Json foreign = source().with("owner_id", 8);
    const QString wrongFile =
        "Importfilen kunde inte granskas: Fel samlat importformat, konto eller antal poster (1–500).";
    // Padding with spaces leaves the JSON valid, so the first case fails on size alone, at 4194305
    // bytes. The chopped file lacks its closing brace. The byte E5 is a letter in Latin-1 but not
    // valid UTF-8 on its own. The same foreign owner gives different messages in a batch and in a
    // package.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {sound.leftJustified((4 << 20) + 1), "Importfilen kunde inte läsas: Filen är större än 4 MiB."},
        {sampleBatch().with("source", foreign).toUtf8(), wrongFile},
        {sound.chopped(1), "Importfilen kunde inte läsas: "},
        {R"({"format": "dizur-lagerarkiv/1"})", wrongFile},
        {"\"\xE5\"", "Importfilen kunde inte läsas: Filen är inte giltig UTF-8."},
        {package({sampleBatch()}).with("source", foreign).toUtf8(), "kunde inte granskas: Fel exportidentitet."},
    };
    // Exactly 4 MiB is still accepted. Choosing from this file gives the first bad one something
    // to replace.
    read(sound.leftJustified(4 << 20));
    click("Markera alla säkra (3)");
    workshop.forgetRequests();
    // Only the first bad file meets a choice that must be discarded. It leaves nothing chosen, so
    // no question comes for the later ones and a click on "Kasta" would find no button.
    bool chosen = true;
    for (const auto& [content, message] : cases) {
        read(content, std::exchange(chosen, false));
        see(containing(message));
        EXPECT_FALSE(shows(containing("Markerade: ")));
        EXPECT_FALSE(isEnabled("Importera 0 säkra förslag"));
    }
    EXPECT_EQ(workshop.count("POST /**"), 0);
    EXPECT_TRUE(backups().isEmpty());

    // The package is sound; its review fails because the server does not answer as healthy. This
    // comes after the POST count, which concerns the bad files.
    workshop.refuse("GET /health", 503);
    read(package({sampleBatch()}).toUtf8());
    see("Importfilen kunde inte granskas: Servern är offline.");
}

TEST_F(CombinedImportTest, CorrectionsAndReferencesGoToTheirReviewsExactlyAsRead)
{
    const QByteArray corrections = document(correctionFormat, {item(lot(9), R"({"name": "7805"})"_json)}).toUtf8(3);
    read(corrections);
    see("#9 Spänningsregulator 7805");
    // The body is compared byte for byte with the file, so parsing it and encoding it anew with
    // other spacing would fail here.
    EXPECT_EQ(workshop.last(correctionPreview).body, corrections);
    click("Tillbaka");

    const QByteArray references = document(libraryFormat, {}).toUtf8(1);
    read(references);
    see("0 av 0 förslag · 0 valda totalt");
    EXPECT_EQ(workshop.last("POST /api/workshops/7/library/preview").body, references);
}

TEST_F(CombinedImportTest, NothingIsWrittenWhenALotHasChangedOrTheBackupFails)
{
    const QByteArray file = sampleBatch().toUtf8();
    read(file);
    // Changes lot 6 between the review and the import. Lot 1 is untouched, yet its proposals must
    // not be written either.
    workshop.table("lots").update(6, R"({"part_number": "1N4001"})"_json);
    importAll();
    see(containing("slutkvitto: Lagerdata har ändrats. Läs in filen igen innan import."));
    EXPECT_FALSE(isEnabled("Markera alla säkra (3)"));

    read(file);
    // A named object, so that the disk stays full until the test ends and not just for this
    // statement.
    const FullDisk full("dizur_combined_batch_backups");
    importAll();
    see(containing("Före-importkopia: ej skapad."));
    EXPECT_TRUE(backups().isEmpty());
    // Covers both attempts, as the requests are not forgotten between them.
    EXPECT_EQ(workshop.count(aiApply) + workshop.count(metadataApply), 0);
}

TEST_F(CombinedImportTest, AFailedRoundIsAccountedForAndTheRestCanBeImportedAfterwards)
{
    const QByteArray file = largeBatch(230).toUtf8();
    read(file);
    // Scripted answers are used up in the order given. The first reports 100 written but changes
    // no lot, which is why all 230 are safe again when the file is read a second time.
    workshop.once(metadataApply, R"({"metadata_written": 100})"_json);
    workshop.once(metadataApply, ServerAnswer::error(500, "Databasen är låst"));
    importAll();
    see(containing("Databasen är låst. AI-värden rapporterat skrivna: 0. Metadata rapporterat skrivna: 100. PDF-jobb "
                   "kvitterade: 0. Före-importkopia: "
        + backups().at(0).path));
    see("Metadataomgång: 100 granskade, 100 lagerposter uppdaterade.");
    see("Sparar metadataomgång 2 …");
    // The 230 lots need three rounds; the third must not be sent once the second has failed.
    EXPECT_EQ(workshop.count(metadataApply), 2);

    workshop.forgetRequests();
    read(file);
    // One lot is chosen by hand before importAll() marks the rest. The sizes still add up to 230,
    // so marking all neither drops nor doubles it.
    click(beside("Del 1001", "Metadata: Säker"));
    see("Markerade: 1");
    importAll();
    EXPECT_EQ(sizesSent(metadataApply, "approved_lot_ids"), (QList<qsizetype>{100, 100, 30}));
    EXPECT_EQ(sizesSent(enqueue, "expected_sources"), (QList<qsizetype>{100, 100, 30}));
    EXPECT_EQ(workshop.count(aiApply), 0);

    // The first round is acknowledged with 100 jobs and the second is refused, so the text must
    // report 100. Resuming afterwards starts over with all 230, not with the remaining 130.
    workshop.once(enqueue, Json::object({{"jobs", JsonList(100)}}));
    workshop.once(enqueue, ServerAnswer::error(429, "Kön är full"));
    click("Återuppta PDF-kö");
    see(containing("Kölägg 230 redan sparade"));
    click("Godkänn PDF-kö");
    see("PDF-köläggning avbröts: 100 jobb kvitterade. Kön är full. Läs in filen igen vid behov.");
    click("Återuppta PDF-kö");
    click("Godkänn PDF-kö");
    see("PDF-kö: 230 jobb kvitterade. Se status i Razadararuzidur.");
}

TEST_F(CombinedImportTest, ClosingTheScreenEndsTheImportAfterTheWriteUnderWay)
{
    Task<> visit = host().open<InventoryCombinedImportScreen>(settings, sampleBatch());
    workshop.hold(aiApply);
    click("Markera alla säkra (3)");
    click("Importera 3 säkra förslag");
    click("Godkänn import och PDF-kö");
    workshop.waitFor(aiApply);
    // Leaves the screen while the AI write is unanswered; the visit must end without waiting for
    // it.
    click("Tillbaka");
    await(std::move(visit));
    workshop.release();
    // Gives the import the chance to go on to its two chosen metadata proposals, without which the
    // count of 0 would prove nothing.
    settle();
    EXPECT_EQ(workshop.count(metadataApply), 0);
}

TEST_F(CombinedImportTest, TourQueuesTheWholeStockOnlyWhenThereIsSomethingToApprove)
{
    show<InventoryCombinedImportScreen>(settings);
    click("Hämta alla saknade datablad");
    see(containing("1 nya PDF-jobb kan köläggas.\nRedan lagrade: 0. Saknade filer: 0."));
    snap("import-whole-stock-queue");
    click("Godkänn köläggning");
    see("1 nya PDF-jobb kvitterade. Se status i Razadararuzidur.");
    EXPECT_EQ(workshop.last("POST /api/workshops/7/library-pdf-queue-apply").json["token"], "hela-lagret");

    // The job approved above is no longer new, so there is nothing to approve and the dialog can
    // only be closed.
    click("Hämta alla saknade datablad");
    see(containing("0 nya PDF-jobb kan köläggas."));
    EXPECT_FALSE(shows("Godkänn köläggning"));
    click("Stäng");

    workshop.on("GET /api/workshops/7/library-pdf-queue-preview", R"({"owner_id": 8})"_json);
    click("Hämta alla saknade datablad");
    see("PDF-köläggning ej verifierad: Fel lagerkonto. Granska på nytt.");
}

TEST_F(CombinedImportTest, TourShowsTheOriginalOfAVerifiedLotAndFetchesItOnce)
{
    const Json proposed = R"({"gender": "Hane"})"_json;
    // Both lots get the same proposal, but lot 5 is named wrongly: it cannot be chosen and offers
    // no picture, hence the count of 1 below.
    read(document(batchFormat, {item(lot(1), proposed), item(lot(5).with("name", "Annat"), proposed)}).toUtf8());
    const QString picture = "Klicka för att förstora originalbilden";
    EXPECT_FALSE(isEnabled(beside("Lagerpost 5 – identitet ej verifierad", "Metadata: Säker")));
    EXPECT_EQ(count(picture), 1);
    for (int round = 0; round < 2; ++round) {
        click(picture);
        see("Originalbild – lagerpost 1");
        settle();
        snap("import-original");
        click("Stäng bild");
    }
    EXPECT_EQ(workshop.count("GET /api/inventory/*/images/*/file"), 1);

    workshop.refuse("GET /api/inventory/*/images/*/file", 404, "Bilden är borta");
    // Reading a file again lets go of the original fetched earlier; if it were kept, the refusal
    // would not show.
    read(document(batchFormat, {item(lot(1), proposed)}).toUtf8());
    click(picture);
    see(containing("Kunde inte öppna bild: "));
}

// A picture that did not come is asked for again: the thumbnail once the server is back, the original at its next
// opening.
TEST_F(CombinedImportTest, APictureThatDidNotComeIsAskedForAgain)
{
    retryFailedPicturesOn([] { return serverReturns(); });
    // The retry hook is set by a free function and not on the screen, so it is cleared on every
    // way out of the test, a failed assertion included.
    const auto forget = qScopeGuard([] { retryFailedPicturesOn({}); });
    const QString thumbnail = "GET /api/inventory/*/images/*/thumbnail";
    const QString file = "GET /api/inventory/*/images/*/file";
    workshop.once(thumbnail, ServerAnswer::error(503, "Bildlagret startar om"));
    workshop.once(file, ServerAnswer::error(503, "Bildlagret startar om"));
    read(document(batchFormat, {item(lot(1), R"({"gender": "Hane"})"_json)}).toUtf8());
    see("Bildlagret startar om");
    shellFindsServerBack();
    // Waits for the second request, the first being the one that failed; only then can the message
    // go away.
    workshop.waitFor(thumbnail, 2);
    seeGone("Bildlagret startar om");

    const QString picture = "Klicka för att förstora originalbilden";
    click(picture);
    see("Kunde inte öppna bild: Bildlagret startar om");
    click("Stäng bild");
    click(picture);
    see("Originalbild – lagerpost 1");
    settle();
    EXPECT_FALSE(shows(containing("Kunde inte öppna bild")));
    // One failed fetch and one good one: opening the picture again asks anew after a failure.
    EXPECT_EQ(workshop.count(file), 2);
}

} // namespace
} // namespace dizur
