#include "library_screen_test.h"

#include "core/disk_steps.h"
#include "services/documents/document_sync_preferences.h"
#include "services/offline/offline_library_storage.h"

namespace dizur {

class OfflineView : public LibraryScreenTest {
protected:
    QList<FolderEntry> storedFiles() const { return listFolder(DocumentFolder(settings).path()); }
};

TEST_F(OfflineView, FindsAWordAndOpensTheCopyOnceTheServerIsGone)
{
    showLibrary();
    click("Synkroniseringsval offline");
    // Choosing categories is possible only once the switch clicked next is on; click() itself
    // waits for an enabled control.
    EXPECT_FALSE(isEnabled("Utvalda kategorier"));
    click("Håll dokumentbiblioteket uppdaterat");
    click("Utvalda kategorier");
    // With categories chosen as the scope and none picked yet, there is nothing to save.
    EXPECT_FALSE(isEnabled("Spara val"));
    click("Servicemanual");
    // Going back to the whole library keeps the picked category in the saved preferences, but does
    // not narrow the synchronisation: it covers 2 documents, though only one of them matches
    // service_manual below.
    click("Hela biblioteket");
    click("Spara val");
    see(containing(u"Synkroniseringsval sparade."_s));
    EXPECT_EQ(DocumentSyncPreferences::load(settings), DocumentSyncPreferences(true, true, {u"service_manual"_s}));

    click("Synkronisera nu enligt sparade val");
    see("Genomgång avslutad: PDF 2, fel 0; sidtext 2, saknas/fel 0; revisionshistorik 2, saknas/fel 0");
    click("Synkroniseringshistorik");
    see("Status: Fullständig");
    click("Stäng");

    // From here on all results have to come from the disk.
    server.stop();
    click("Lokala dokument (offline)");
    see("2 av 2 lokala dokumentversioner");
    type("Sök i lokal dokumentförteckning", u"service_manual"_s);
    see("1 av 2 lokala dokumentversioner");
    click("Sparad revisionshistorik");
    see("Revision  · Senast aktuell");
    click("Stäng");

    click("Sök i innehåll offline");
    // The search field is still empty, which is outside the 1 to 16 words allowed, so the search
    // is refused.
    click("Sök i innehåll");
    see("Lokal sökning misslyckades. Ange 1–16 sökord och kontrollera lagringsplatsen.");
    // Finds "säkringen" although both the case and the ä differ.
    type("Sök i lokal sidtext", u"SAKRINGEN"_s);
    press(Qt::Key_Return);
    see("1 sidträffar · 2 av 2 dokumentversioner har sidtext (visar högst 100 träffar)");
    click("Sida 2 · Byt säkringen F1");
    settle();
    // An assertion that ends the test, since first() below must not be called on an empty list.
    ASSERT_EQ(sandbox.opener.files.size(), 1);
    EXPECT_EQ(readFile(sandbox.opener.files.first()), library.documents[1].pdf);

    // The reader was handed the stored copy itself, so overwriting that file makes the next
    // opening fail its check.
    writeFile(sandbox.opener.files.first(), "skadad");
    click("Sida 2 · Byt säkringen F1");
    see("Den lokala PDF-filen kunde inte öppnas eller verifieras.");
    click("Tillbaka till serverbiblioteket");
    see("2 träffar av 2 hämtade dokument");
}

TEST_F(OfflineView, TheDetailsSaveAndOpenOneDocument)
{
    showLibrary();
    command("LM317", "Öppna lokal PDF");
    see("Ingen giltig lokal kopia. Hämta dokumentet när servern är tillgänglig.");
    // Page text can be fetched only for a PDF that is already stored, so the same command fails
    // here and succeeds after the download below.
    command("LM317", "Hämta/uppdatera sidtext (kräver lokal PDF)");
    see(actionFailed);

    command("LM317", "Hämta/uppdatera offline-PDF och metadata");
    see("Verifierad PDF och aktuella dokumentuppgifter sparade för offlineläsning.");
    command("LM317", "Hämta/uppdatera sidtext (kräver lokal PDF)");
    see("Sidtext sparad lokalt för innehållssökning.");
    command("LM317", "Hämta revisionshistorik offline (kräver lokal PDF)");
    see("Revisionshistorik sparad offline. PDF-filer ändras inte.");
    command("LM317", "Öppna lokal PDF");
    see("Verifierad lokal PDF öppnad.");
    // The document's PDF, metadata, page text and revision history make four files.
    EXPECT_EQ(storedFiles().size(), 4);
    EXPECT_EQ(readFile(sandbox.opener.files.value(0)), library.documents[2].pdf);
}

TEST_F(OfflineView, TourOfADamagedCopyThatIsFetchedAgainAndADiskThatRefuses)
{
    showLibrary();
    command("LM317", "Hämta/uppdatera offline-PDF och metadata");
    see("Verifierad PDF och aktuella dokumentuppgifter sparade för offlineläsning.");
    const QString pdf = DocumentFolder(settings).pdfPath(TechnicalDocument(library.documents[2].record).version());
    QByteArray damaged = readFile(pdf);
    // Flipping one bit keeps the file's size, so only a check of the content can notice the
    // damage.
    damaged[20] = char(damaged[20] ^ 1);
    writeFile(pdf, damaged);
    command("LM317", "Öppna lokal PDF");
    see("Ingen giltig lokal kopia. Hämta dokumentet när servern är tillgänglig.");
    click("Lokala dokument (offline)");
    see(containing("Skadade lokala kopior visas inte: LM317."));
    snap("documents-offline-damaged-copy");
    click("Tillbaka till serverbiblioteket");
    // Lets running work end before the disk starts to refuse writes.
    settle();
    {
        // Throws at each write step for as long as the observer lives; the end of the block makes
        // the disk writable again for the retry.
        const DiskObserver refusing([](DiskStep step, const QString& path) {
            if (step == DiskStep::Write)
                throw Error::fileSystem(u"Skrivskyddad disk"_s, path);
        });
        command("LM317", "Hämta/uppdatera offline-PDF och metadata");
        see(actionFailed);
        snap("documents-disk-refused");
    }
    // A refused write leaves the earlier file as it was, byte for byte, instead of cutting or
    // removing it.
    EXPECT_EQ(readFile(pdf), damaged);

    command("LM317", "Hämta/uppdatera offline-PDF och metadata");
    see("Verifierad PDF och aktuella dokumentuppgifter sparade för offlineläsning.");
    command("LM317", "Öppna lokal PDF");
    see("Verifierad lokal PDF öppnad.");
    EXPECT_EQ(readFile(pdf), library.documents[2].pdf);

    // A synchronisation mends a damaged copy too, and counts a document that it could not store.
    writeFile(pdf, damaged);
    library.add(u"Trasig"_s, {u"text"_s}, u"datasheet"_s);
    // The extra byte is added after the record was made, so the served file no longer fits its
    // record and cannot be stored.
    library.documents[3].pdf += 'x';
    DocumentSyncPreferences(true, true, {}).save(settings, [] { return true; });
    click("Synkronisera nu enligt sparade val");
    // Of three documents two are stored and one fails. The failed one is counted under PDF alone,
    // not again as missing page text or history.
    see("Ofullständig: PDF 2, fel 1; sidtext 2, saknas/fel 0; revisionshistorik 2, saknas/fel 0");
    EXPECT_EQ(readFile(pdf), library.documents[2].pdf);
    snap("documents-sync-counts-failed");
    click("Synkroniseringshistorik");
    see("PDF verifierade: 2; fel: 1");
    snap("documents-sync-history-counts-failed");
}

// Neither a disk short of space nor a reader that does not start is quoted: the details' actions say the library's one
// sentence, and the offline view says its own.
TEST_F(OfflineView, TourOfADiskShortOfSpaceAndAReaderThatDoesNotStart)
{
    showLibrary();
    // 1 MiB free is too little for the download, whereas the 1 GiB set below is enough.
    sandbox.diskSpace.available = 1 << 20;
    command("LM317", "Hämta/uppdatera offline-PDF och metadata");
    see(actionFailed);
    snap("documents-disk-short");

    sandbox.diskSpace.available = qint64(1) << 30;
    command("LM317", "Hämta/uppdatera offline-PDF och metadata");
    see("Verifierad PDF och aktuella dokumentuppgifter sparade för offlineläsning.");
    // The copy is stored and valid, so what fails now is only the start of the reader.
    sandbox.opener.succeeds = false;
    command("LM317", "Öppna lokal PDF");
    see(actionFailed);
    EXPECT_FALSE(shows("Verifierad lokal PDF öppnad."));

    click("Lokala dokument (offline)");
    click("LM317");
    see("Den lokala PDF-filen kunde inte öppnas eller verifieras.");
    snap("documents-offline-no-reader");
}

TEST_F(OfflineView, TourOfASyncThatStopsWhichSaysItsLineWhole)
{
    // Lack of space stops the whole run instead of counting a failure for each document, which is
    // why all the counts stay at 0.
    sandbox.diskSpace.available = 1 << 20;
    DocumentSyncPreferences(true, true, {}).save(settings, [] { return true; });
    showLibrary();
    click("Synkronisera nu enligt sparade val");
    see("Stoppad: PDF 0, fel 0; sidtext 0, saknas/fel 0; revisionshistorik 0, saknas/fel 0");
    snap("documents-sync-stopped");
}

TEST_F(OfflineView, AGroupDownloadKeepsTheReserveAndCanBeCancelledAndResumed)
{
    // 1 << 30 bytes are exactly 1024 MiB. With a reserve of 1024 MiB nothing is left for
    // documents, so the group download stops before its first file.
    sandbox.diskSpace.available = 1 << 30;
    showLibrary();
    click("Dokumentlagring");
    see("Ledigt diskutrymme: 1024.00 MiB");
    select("Minsta diskreserv", u"1024 MiB"_s);
    click("Spara diskreserv");
    see("Diskreserv sparad: 1024 MiB.");
    click("Hämta hela biblioteket offline");
    click("Hämta");
    see("Grupphämtningen stoppades: PDF: 0 verifierade · 0 misslyckade. Sidtext: 0 sparade · 0 saknade/fel. Kör igen "
        "för att återuppta.");
    EXPECT_TRUE(storedFiles().isEmpty());

    // Leaves 1024 MiB above the reserve. The shift needs qint64, because 2 << 30 is 2147483648,
    // one more than a 32-bit int can hold.
    sandbox.diskSpace.available = qint64(2) << 30;
    // Holding back one PDF keeps the download running until the cancel click has been made;
    // waitFor() makes sure that the request has arrived first.
    server.hold(library.route("GET", "/2/file"));
    click("Hämta hela biblioteket offline");
    click("Hämta");
    server.waitFor(library.route("GET", "/2/file"));
    click("Avbryt grupphämtning");
    see("Avbryter…");
    server.release();
    see(containing(u"Avbruten grupphämtning: PDF: 1 verifierade"_s));

    select("Dokumenttyp", u"Datablad"_s);
    click("Hämta vald dokumentkategori offline");
    see("Hämta Datablad offline?");
    click("Hämta");
    see(containing(u"Avslutad grupphämtning: PDF: 1 verifierade"_s));
    // Both documents now have their PDF, metadata and page text: 2 × 3 files. A group download
    // fetches no revision history.
    EXPECT_EQ(storedFiles().size(), 6);
}

// The count line of a group download is its four counts alone, whichever document failed.
TEST_F(OfflineView, AGroupDownloadCountsAPdfThatFailsWithoutNamingIt)
{
    library.add(u"Trasig"_s, {u"text"_s}, u"datasheet"_s);
    library.documents[3].pdf += 'x';
    // A sound document added after the broken one brings the totals to 3 verified and 1 failed, so
    // one failure does not end the run.
    library.add(u"Hel"_s, {u"text"_s}, u"datasheet"_s);
    showLibrary();
    click("Hämta hela biblioteket offline");
    click("Hämta");
    see("Avslutad grupphämtning: PDF: 3 verifierade · 1 misslyckade. Sidtext: 3 sparade · 0 saknade/fel. Kör igen "
        "för att återuppta.");
}

TEST_F(OfflineView, TourOfALibraryWhoseDiskIsGoneWhichSaysItsLinesWhole)
{
    const QString disk = createFolder(sandbox.path(u"disk"_s));
    createFolder(sandbox.folders.applicationSupport());
    // The move needs an existing folder, so the folder is removed only afterwards. The settings
    // then point at a place that is gone when the screen opens.
    await(OfflineLibraryStorage::moveToFolder(disk));
    removeFolder(disk);
    showLibrary();
    click("Dokumentlagring");
    see("Lagringsuppgifter kunde inte hämtas eller sparas.");
    click("Lokala dokument (offline)");
    see("Offlinelagringen kunde inte läsas. Kontrollera lagringsplatsen.");
    snap("documents-local-disk-gone");
}

} // namespace dizur
