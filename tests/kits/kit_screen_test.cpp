/*
 * Drives the building projects screen from the outside: clicks and typed text go in, and visible
 * text, stored files and counted server requests are checked. The Kits fixture holds a simulated
 * server and settings for online and local storage, and its helpers put a kit in place either by
 * downloading through the screen or by importing straight into the store. Many cases swap a server
 * answer, damage a file or hold work back, then lift that and go on, so the order of statements
 * within a case matters.
 */
#include "driver/ui_test.h"
#include "models/kits/kit_archive.h"
#include "sample/sample_kits.h"
#include "screens/kits/building_projects_screen.h"
#include "services/api/api_service.h"
#include "services/offline/offline_inventory_cache.h"
#include "support/pouring_server.h"

#include <QTest>

namespace dizur {
namespace {

const QString noteField = "Anteckningar till detta steg";
const QString firstCheck = "Båda motstånden sitter plant mot kortet";
const QString compareButton = "Jämför mot mitt lager (endast läsning)";
const QString verifyButton = "Verifiera att samma arkiv kan hämtas från servern";
const QString drawingHint = "Dubbelklicka för att förstora ritningen";

class Kits : public UiTest {
protected:
    void open(const AppSettings& settings)
    {
        show<BuildingProjectsScreen>(settings);
        see("På den här datorn");
        settle();
    }

    // Leaves the screen open in online mode with the sample kit stored, which the comparison cases
    // need before they can click compareButton.
    void download()
    {
        open(online);
        click("Ladda ned byggsatsen");
        see("Byggsatsen har laddats ned och är tillgänglig offline.");
    }

    /// With one part only, so that the guide is in sight.
    static QByteArray shortKit(const QString& title)
    {
        sample::Kit kit;
        // The title goes into the manifest, so different titles give different archives and
        // several short kits can stand side by side in one library.
        kit.manifest.set("title", title).set("bom", Json::array({kit.manifest["bom"].at(0)}));
        return kit.archive();
    }

    // Imports through the store and not the screen, so the callers run it before open() to have
    // the kit listed. It fills the local library; cases about the online one import with those
    // settings themselves.
    BuildingKit stored(const QString& title)
    {
        return await(BuildingProjectsStore(local).importBytes(shortKit(title)));
    }

    void doubleClick(const Target& target) { QTest::mouseDClick(see(target), Qt::LeftButton); }

    // The workshop has to stay above online: members are initialised in the order they are
    // declared, and online gets its value from workshop.signIn().
    SampleWorkshop workshop;
    AppSettings online = workshop.signIn();
    AppSettings local{.mode = StorageMode::Local};
};

TEST_F(Kits, TicksAndNotesAreBackAfterARestart)
{
    open(local);
    sandbox.pickers.willPick(sandbox.makeFile("trasig.tryvobygg", {}));
    click("Importera .tryvobygg");
    see("Import stoppad: Filen trasig.tryvobygg är tom och användes inte.");
    sandbox.pickers.willPick(sandbox.makeFile("blinkare.tryvobygg", shortKit("Blinkare")));
    click("Importera .tryvobygg");
    see("Byggprojekt importerat och sparat för offlineanvändning.");
    sandbox.clock.advance(10s);
    settle();
    click(firstCheck);
    see("Byggläge – 1/3 klara");
    // The save button is not used for this note: moving to the next step has to store it. The
    // second note goes by the button, so both ways are covered by the checks after the restart.
    type(noteField, "R2 byttes");
    click("Nästa steg");
    see("Kontrollpunkt – verifiera särskilt noga.");
    EXPECT_EQ(valueOf(noteField), "");
    type(noteField, "Grön i stället");
    click("Spara anteckning offline");

    restart();
    open(local);
    see("Byggläge – 1/3 klara");
    EXPECT_TRUE(isSelected(firstCheck));
    EXPECT_TRUE(isSelected("1 ✓"));
    // The screen comes back on the first step, though the second was in view before the restart,
    // so the other note is reached by a click.
    EXPECT_EQ(valueOf(noteField), "R2 byttes");
    click("2");
    EXPECT_EQ(valueOf(noteField), "Grön i stället");
    EXPECT_FALSE(shows("På servern"));
    // Local mode has to do without the server, so a single request of any kind fails the case.
    EXPECT_EQ(workshop.count(), 0);
}

TEST_F(Kits, ANoteThatCannotBeSavedIsKeptOnScreen)
{
    // The case relies on alfa being the kit in view when the screen opens. In plain character
    // order its small letter would put it last, since 'B' is 66, 'G' is 71 and 'a' is 97.
    const BuildingKit first = stored("alfa");
    stored("Beta");
    const BuildingKit broken = stored("Gamma");
    const QString brokenProgress = joinPath(parentPath(broken.file), broken.id + ".progress.json");
    // A lone brace is not valid JSON, so Gamma's progress cannot be read. The file must come
    // through unchanged, as overwriting it would lose what might still be rescued.
    writeFile(brokenProgress, "{");
    open(local);
    type(noteField, "Viktigt");
    {
        // Saving fails for as long as this object lives, and the end of the block gives the disk
        // back. Changing kit, changing step and ticking a check each try to save, and none of them
        // may move on or drop the typed text.
        const FullDisk full;
        click("Beta");
        see(containing("Anteckningen kunde inte sparas: "));
        click("Nästa steg");
        see(containing("Kunde inte spara byggsteget: "));
        click(firstCheck);
    }
    EXPECT_FALSE(isSelected(firstCheck));
    EXPECT_EQ(valueOf(noteField), "Viktigt");

    // With the disk working again, leaving alfa stores its note before Gamma is opened. The
    // message is therefore about Gamma's file, and the last line of the case reads the note back
    // from alfa's progress.
    click("Gamma");
    see("Kunde inte öppna byggframsteg: Byggframstegen kan inte läsas. De har inte skrivits över.");
    EXPECT_EQ(readFile(brokenProgress), "{");
    click("Beta");
    EXPECT_EQ(valueOf(noteField), "");
    EXPECT_EQ(BuildingProjectsStore(local).readProgress(first).note("motstand"), "Viktigt");
}

TEST_F(Kits, ANoteThatIsNotSavedIsNotLeftWithoutAQuestion)
{
    stored("Alfa");
    open(local);
    // Closing asks only while there is typed text that has not been stored: not before the typing,
    // and not after the save.
    EXPECT_FALSE(closingAsks());
    type(noteField, "R2 byttes");
    EXPECT_TRUE(closingAsks());
    click("Spara anteckning offline");
    EXPECT_FALSE(closingAsks());
}

TEST_F(Kits, DrawingsOpenAndAreReadOnlyOnce)
{
    const BuildingKit kit = stored("Blinkare");
    open(local);
    click("Öppna schema.svg (lokal ritning)");
    settle();
    // From here on the opener reports failure, yet layout.txt is still expected among the copies:
    // the file is written out before it is handed over to be opened.
    sandbox.opener.succeeds = false;
    click("Originalritningar och underlag (4)");
    click("assets/docs/layout.txt");
    see(containing("Kunde inte öppna filen i Windows: "));
    const QString copies = joinPath(parentPath(kit.file), "visning", kit.id);
    EXPECT_EQ(sandbox.opener.files.value(0), joinPath(copies, "schema.svg"));
    EXPECT_TRUE(fileExists(joinPath(copies, "layout.txt")));
    click("Kontrollera lokala offlinepaketet");
    see(containing("Offlinepaket OK: 3 byggsteg och 4 bilagor"));

    // With the archive gone the next step's drawing must still show, so it has to come from what
    // was read earlier. The package check goes back to the file, and so it is the one that fails.
    removeFile(kit.file);
    click("Nästa steg");
    doubleClick(drawingHint);
    see("montering.png");
    click("Stäng bildvisaren");
    click("Kontrollera lokala offlinepaketet");
    see("Offlinepaketets kontroll misslyckades: Den lokala byggsatsen är inte komplett.");
}

// Shown as it is, "\u202Efdp.txt" would read "txt.pdf": the list writes out the direction control, as a message does.
TEST_F(Kits, TourOfAnAttachmentWhoseNameWouldReadAsAnotherKindOfFile)
{
    // The sample kit brings four attachments of its own, so this one makes the heading count five.
    sample::Kit made;
    made.attach(u"assets/docs/\u202Efdp.txt"_s, "Rad A: +9 V\n");
    const BuildingKit kit = await(BuildingProjectsStore(local).importBytes(made.archive()));
    open(local);
    click("Komponentlista (4 rader)"); // folded, so that the attachments are in sight
    click("Originalritningar och underlag (5)");
    // The doubled backslash makes the label hold the escape as visible characters. The copy on
    // disk leaves the control out altogether and is called fdp.txt.
    click("assets/docs/\\u202Efdp.txt");
    EXPECT_FALSE(shows(containing(u"\u202E"_s)));
    // value(0) gives an empty string while the list is empty, so the comparison below has to wait
    // until the opener has been called.
    waitUntil([&] { return !sandbox.opener.files.isEmpty(); });
    EXPECT_EQ(sandbox.opener.files.value(0), joinPath(parentPath(kit.file), "visning", kit.id, "fdp.txt"));
    snap("kits-attachment-names");
}

TEST_F(Kits, TourOfADrawingThatTheArchiveCouldNotGiveThatSaysWhy)
{
    stored("Blinkare");
    const BuildingKit other = stored("Summer");
    open(local);
    // The file is damaged after the screen has read its list, so Summer can still be chosen and
    // the fault is met first when a drawing is wanted. Damaged before open(), the kit would be
    // reported as a damaged copy instead.
    writeFile(other.file, "PK");
    click("Summer");
    click("Nästa steg");
    see(containing("Ritningen kunde inte läsas från offlinearkivet. "));
    seeGone("Ritningen läses från offlinearkivet ...");
    snap("kits-drawing-unread");
}

TEST_F(Kits, ADownloadedKitIsComparedWithTheOfflineStock)
{
    download();
    see("Nedladdad · offline");
    // The server is gone and no stock copy has been made yet, so the comparison has nothing to
    // work from and the kit must stay marked as not checked.
    workshop.stop();
    click(compareButton);
    see(containing("Lageravstämning kunde inte göras: Ingen lagerkopia finns tillgänglig."));
    see("Ej lagerkontrollerad");

    workshop.start();
    const OfflineInventoryCache cache(online);
    // The copy is switched on and filled while the server runs. The expected text further down
    // dereferences syncedAt(), which needs a sync that has finished.
    cache.setEnabled(true);
    await(cache.prepare(ApiService(online), {StockSection::Components}, {.refreshImages = false}));
    workshop.stop();
    click("Uppdatera biblioteket");
    see("Serverbiblioteket kan inte läsas just nu. Offlinekopior fungerar fortfarande. Servern tar inte emot "
        "anslutningar.");
    see("Nedladdad · offline");
    click(compareButton);
    see("Offlinelager, synkat " + await(cache.syncedAt())->toLocal().iso().replace('T', ' ')
        + ". Serverlagret kunde inte hämtas. Servern tar inte emot anslutningar.");
    see("Otillräckligt antal: 9 av 10 st");
    see("Möjlig lagerträff: 135 st · kontrollera specifikation");
}

// The copy stands in with the server's reason, and gives way once the shell finds the server back; so does a
// candidate's photo that could not be fetched, which says its own line whole.
TEST_F(Kits, TourOfAComparisonWithTheOfflineCopyThatSaysWhyAndIsMadeAgainWhenTheServerReturns)
{
    download();
    const OfflineInventoryCache cache(online);
    cache.setEnabled(true);
    await(cache.prepare(ApiService(online), {StockSection::Components}, {.refreshImages = false}));
    const QString synced = "Offlinelager, synkat " + await(cache.syncedAt())->toLocal().iso().replace('T', ' ');
    // once() replaces a single answer, so the next reading of the inventory succeeds without
    // anything being reset here.
    workshop.once("GET /api/workshops/*/inventory", ServerAnswer::error(500, "Lagret är låst"));
    click(compareButton);
    see(synced + ". Serverlagret kunde inte hämtas. Lagret är låst.");
    snap("kits-compared-with-copy");

    workshop.refuse("GET /api/inventory/1/images/*/thumbnail", 503, "Bildtjänsten startar om");
    // No click on compareButton follows: the server's return has to make the comparison again by
    // itself.
    shellFindsServerBack();
    see("Serverlager (nuvarande uppgifter)");
    click(beside("R1, R2 · Motstånd 4,7 kohm", "Visa lagerpost / komponent"));
    see("Ingen bild tillgänglig");
    EXPECT_FALSE(shows(containing("Bildtjänsten startar om")));
    snap("kits-candidate-photo-failed");
    click("Stäng – tillbaka till byggprojektet");
    click(beside("R1, R2 · Motstånd 4,7 kohm", "Visa lagerpost / komponent"));
    see("Ingen bild tillgänglig");
    // Two openings and one request: a photo that failed is not asked for again merely because the
    // candidate is opened again.
    EXPECT_EQ(workshop.count("GET /api/inventory/1/images/*/thumbnail"), 1);
    click("Stäng – tillbaka till byggprojektet");

    workshop.serveFile("GET /api/inventory/*/images/*/thumbnail", "lot_images");
    // The server's return is what lets the failed photo be tried again, so the next opening takes
    // the request count from 1 to 2.
    shellFindsServerBack();
    click(beside("R1, R2 · Motstånd 4,7 kohm", "Visa lagerpost / komponent"));
    workshop.waitFor("GET /api/inventory/1/images/*/thumbnail", 2);
    see("Bild");
}

TEST_F(Kits, TourOfADamagedCopyThatIsNamedAndDownloadedAgain)
{
    download();
    const BuildingKit kit = await(BuildingProjectsStore(online).list()).at(0);
    const QByteArray archive = readFile(kit.file);
    QByteArray flipped = archive;
    // XOR with 1 turns over the lowest bit of the middle byte, for example 0x40 to 0x41. The
    // length stays the same, so a check of the size alone would not notice it.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    const QString line = u"Den sparade kopian av "_s + kit.title()
        + u" är skadad och visas inte. Ladda ned igen från servern, eller importera .tryvobygg-filen igen; "
          u"byggframstegen finns kvar."_s;
    // The three damages are one changed bit, half the length and an empty file. Each pass ends by
    // downloading the kit again, which puts back the file that the next pass damages.
    for (const QByteArray& damaged : {flipped, archive.left(archive.size() / 2), QByteArray()}) {
        writeFile(kit.file, damaged);
        click("Uppdatera biblioteket");
        see(line);
        see("Endast på servern");
        if (damaged.isEmpty())
            snap(u"kits-damaged-copy"_s);
        click("Ladda ned byggsatsen");
        see("Nedladdad · offline");
        seeGone(line);
        EXPECT_EQ(readFile(kit.file), archive);
    }

    // A local kit has no server to be fetched from, so the message offers only the import, and it
    // names the kit by the first 12 characters of its id instead of its title.
    const BuildingKit mine = stored(u"Blinkare"_s);
    writeFile(mine.file, "PK");
    open(local);
    see(u"Den sparade kopian av byggsats "_s + mine.id.left(12)
        + u" är skadad och visas inte. Importera .tryvobygg-filen igen; byggframstegen finns kvar."_s);
}

TEST_F(Kits, AnArchiveWithAnotherDigestIsNeitherStoredNorApproved)
{
    const QString downloads = "GET /api/building-kits/*/download";
    // This is a well-formed archive of another kit, so it is the digest and not the format that
    // has to give it away.
    const ServerAnswer other = ServerAnswer::bytes(shortKit("En annan"));
    open(online);
    workshop.once(downloads, other);
    click("Ladda ned byggsatsen");
    see("Nedladdningen misslyckades: Fel kontrollsumma från servern.");
    EXPECT_TRUE(await(BuildingProjectsStore(online).list()).isEmpty());

    // The substituted answer is used up, so this download gets the right archive and leaves the
    // verification something to compare with.
    click("Ladda ned byggsatsen");
    click(verifyButton);
    see(containing("Serverbibliotek OK"));
    workshop.once(downloads, other);
    click(verifyButton);
    see("Serverkontrollen misslyckades: Serverarkivets kontrollsumma stämmer inte.");
}

// An archive past the store's limit is refused for its size, without being received whole.
TEST_F(Kits, AnArchivePastItsLimitIsNotReceivedWhole)
{
    // The block is 1 << 20 bytes, which is 1 MiB.
    PouringServer pouring("PK", QByteArray(1 << 20, 'x'), 64);
    workshop.on("GET /api/building-kits/*/download", pouring.redirect());
    open(online);
    click("Ladda ned byggsatsen");
    see("Nedladdningen misslyckades: Byggprojektarkivet är tomt eller över 22 MB.");
    // Bytes already under way when the client stops still count as poured, hence the allowance on
    // top of the limit.
    EXPECT_LT(pouring.poured(), maxKitArchiveSize + PouringServer::inFlight);
    EXPECT_TRUE(await(BuildingProjectsStore(online).list()).isEmpty());
}

TEST_F(Kits, ALocalKitIsSharedWithTheServer)
{
    const QString share = "Spara byggsatsen på servern (privat bibliotek)";
    // Importing with the online settings puts the kit in this account's library on the computer,
    // while the server does not have it yet.
    await(BuildingProjectsStore(online).importBytes(shortKit("Egen")));
    open(online);
    // The server took the upload and named another kit: it may hold this one all the same.
    workshop.replaceNextAnswer("POST /api/building-kits", R"({"sha256": "0"})"_json);
    // Opening the screen has already read the list, so the count is taken before the click. Only a
    // higher count shows that the unclear upload made the screen read the list again.
    const qsizetype listed = workshop.count("GET /api/building-kits");
    click(share);
    see("Kunde inte spara på servern: Servern returnerade fel kontrollsumma. Det kan redan vara sparat – kontrollera "
        "innan du sparar igen.");
    waitUntil([&] { return workshop.count("GET /api/building-kits") > listed; });
    click(share);
    see("Byggsatsen sparad på servern för ditt konto.");
    see("Nedladdad · offline");
}

// The server's list read for "Uppdatera biblioteket" answers after the one read for an upload, which stays.
TEST_F(Kits, AServerListReadBeforeAnUploadDoesNotHideTheUploadedKit)
{
    const QString list = "GET /api/building-kits";
    await(BuildingProjectsStore(online).importBytes(shortKit("Egen")));
    open(online);
    EXPECT_FALSE(shows("Nedladdad · offline"));
    // With 1 reading so far, the refresh makes number 2 and the upload number 3. Waiting for each
    // before going on fixes which of the held requests is the latest.
    const qsizetype asked = workshop.count(list);
    workshop.hold(list);
    click("Uppdatera biblioteket");
    workshop.waitFor(list, asked + 1);
    click("Spara byggsatsen på servern (privat bibliotek)");
    workshop.waitFor(list, asked + 2);
    workshop.releaseLatest(list);
    see("Byggsatsen sparad på servern för ditt konto.");
    see("Nedladdad · offline");
    workshop.release();
    // The old answer has to be handled before the last check, which would otherwise pass simply
    // because nothing had arrived yet.
    settle();
    EXPECT_TRUE(shows("Nedladdad · offline"));
}

// A kit downloaded or imported is selected once it is stored, also when another was chosen meanwhile.
TEST_F(Kits, AKitDownloadedOrImportedIsSelectedOnceStoredAfterAnotherWasChosen)
{
    const QString downloads = "GET /api/building-kits/*/download";
    for (const char* title : {"Alfa", "Beta"})
        await(BuildingProjectsStore(online).importBytes(shortKit(title)));
    // Each holds its work until `end` is called.
    const struct {
        const char* name;
        std::function<void(SlowDisk&)> start;
        std::function<void(SlowDisk&)> end;
        QString said;
        QString stored;
        /// Its rows and, once selected, its heading.
        int shown;
    } ways[] = {
        {"download",
            [&](SlowDisk&) {
                workshop.hold(downloads);
                click("Ladda ned byggsatsen");
                workshop.waitFor(downloads);
            },
            [&](SlowDisk& disk) {
                // Both holds have to go: the server's answer lets the archive arrive, and the disk
                // then lets it be stored.
                workshop.release();
                disk.release();
            },
            "Byggsatsen har laddats ned och är tillgänglig offline.", "Blinkare med NE555", 3},
        {"import",
            [&](SlowDisk& disk) {
                sandbox.pickers.willPick(sandbox.makeFile("gamma.tryvobygg", shortKit("Gamma")));
                click("Importera .tryvobygg");
                // An import makes no server request to wait for, so the held disk is the sign that
                // it has begun.
                waitUntil([&] { return disk.isHolding(); });
            },
            [](SlowDisk& disk) { disk.release(); }, "Byggprojekt importerat och sparat för offlineanvändning.", "Gamma",
            2},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        open(online);
        click("Alfa");
        // Made anew in each pass, after the screen is open, so that the second way starts with a
        // hold of its own.
        SlowDisk disk("dizur_byggprojekt_v1");
        way.start(disk);
        click("Beta");
        // Its row and its heading.
        waitUntil([&] { return count("Beta") == 2; });
        way.end(disk);
        see(way.said);
        settle();
        // The downloaded kit is seen in two rows and a heading, 3 in all, and the imported one in
        // a row and a heading, 2 in all. Beta, down from 2 to 1, has kept its row and lost the
        // heading.
        EXPECT_EQ(count(way.stored), way.shown);
        EXPECT_FALSE(isSelected("Beta"));
        EXPECT_EQ(count("Beta"), 1);
        EXPECT_EQ(count("Alfa"), 1);
    }
}

TEST_F(Kits, AnUploadWhoseAnswerIsLostSaysItMayBeStored)
{
    await(BuildingProjectsStore(online).importBytes(shortKit("Egen")));
    const auto kit = [this] { open(online); };
    checkUnclearWrites(workshop,
        {{"kit", kit, "Spara byggsatsen på servern (privat bibliotek)", "POST /api/building-kits",
            "GET /api/building-kits", {}, {}}});
}

TEST_F(Kits, ACandidatesPhotoIsFetchedOnceAndEnlarges)
{
    const QString photoHint = "Dubbelklicka för att förstora lagerbilden";
    download();
    click(compareButton);
    // The second visit must do with what the first one fetched: the counts below stay at 1 for lot
    // 1's thumbnail and for lot 2's list of images.
    for (int visit = 0; visit < 2; ++visit) {
        click(beside("R1, R2 · Motstånd 4,7 kohm", "Visa lagerpost / komponent"));
        see("Ingen bild tillgänglig");
        doubleClick(photoHint);
        click("Stäng bildvisaren");
        click("Stäng – tillbaka till byggprojektet");
    }
    EXPECT_EQ(workshop.count("GET /api/inventory/1/images/*/thumbnail"), 1);
    EXPECT_EQ(workshop.count("GET /api/inventory/2/images"), 1);
}

TEST_F(Kits, AThumbnailThatStandsInForTheWholePhotoSaysWhy)
{
    download();
    click(compareButton);
    click(beside("R1, R2 · Motstånd 4,7 kohm", "Visa lagerpost / komponent"));
    // Only the full-size file is refused. The thumbnail still has its normal answer, so the viewer
    // opens with that and gives the server's reason.
    workshop.refuse("GET /api/inventory/1/images/*/file", 503, "Bildlagret startar om");
    doubleClick("Dubbelklicka för att förstora lagerbilden");
    see("Lagerbilden kunde inte hämtas i full storlek. Bildlagret startar om. Miniatyren visas i stället.");
    see("Stäng bildvisaren");
}

TEST_F(Kits, Tour)
{
    open(online);
    snap("kits-empty");
    download();
    click(compareButton);
    see("Serverlager (nuvarande uppgifter)");
    snap("kits-compared");
    click(beside("R1, R2 · Motstånd 4,7 kohm", "Visa lagerpost / komponent"));
    see("Ingen bild tillgänglig");
    snap("kits-candidates");
    click("Stäng – tillbaka till byggprojektet");
    // This is the full sample kit and not a short one, so its four-row parts list is folded before
    // the guide is used.
    click("Komponentlista (4 rader)");
    click(firstCheck);
    click("Nästa steg");
    click("Spara anteckning offline");
    snap("kits-guide");
    doubleClick(drawingHint);
    see("Stäng bildvisaren");
    snap("kits-drawing");
}

} // namespace
} // namespace dizur
