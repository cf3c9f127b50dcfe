/*
 * Drives the datasheet dialog for lot 8 against a simulated server and checks which PDFs it lists,
 * opens, fetches and keeps on disk. A test opens the dialog, usually fetches one PDF so that the
 * server has something to list, and then compares the server's bytes, the local copies and the
 * files handed to the system's opener. Failures are staged by replacing, holding or stopping the
 * server's answers, and each has to be staged before the click or the opening that sends the
 * request.
 */
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "services/api/api_service.h"
#include "services/offline/inventory_datasheet_cache.h"
#include "support/pouring_server.h"
#include "widgets/kit/surface.h"
#include "widgets/review/inventory_datasheet_dialog.h"

namespace dizur {
namespace {

const QString fetchButton = "Hämta och spara PDF";

class DatasheetDialog : public UiTest {
protected:
    // Leaves the dialog open for the test to click in. The settle lets the reading of the list
    // that starts with the opening finish, so requests counted afterwards belong to later steps.
    void openDialog(const QString& link = "https://example.com/datablad/ne555.pdf")
    {
        host().run(host().open<InventoryDatasheetDialog>(ApiService(settings), 7, 8, u"Timerkrets NE555"_s, link));
        settle();
    }

    void fetch()
    {
        click(fetchButton);
        // The dialog's button and the confirming button of the question bear the same text, so the
        // question has to be seen before the second click.
        see("Hämta PDF till Razadararuzidur?");
        click(fetchButton);
        settle();
    }

    // Asks the cache itself and not the dialog, with the same 7 and 8 that openDialog() passes, so
    // it tells what is stored whatever the dialog shows.
    QStringList kept() { return await(InventoryDatasheetCache::localFiles(7, 8)); }
    // The server's bytes of datasheet 1, which is the one that fetch() stores; call it after a
    // fetch.
    QByteArray served() { return workshop.table("datasheets").file(1).body; }

    // Has to be declared before the settings, since members are initialised in order of
    // declaration and signIn() is called on it.
    SampleWorkshop workshop;
    AppSettings settings = workshop.signIn();
};

TEST_F(DatasheetDialog, TourOfADatasheetThatIsKeptAndOpenedWithoutTheServer)
{
    openDialog();
    fetch();
    click("Öppna PDF från server");
    settle();
    EXPECT_EQ(readFile(sandbox.opener.files.value(0)), served());

    click("Gör tillgänglig offline");
    see("Öppna offline");
    snap("datasheets");
    click("Stäng");

    workshop.stop();
    openDialog();
    see("Servern är offline. Verifierade lokala PDF:er kan fortfarande öppnas.");
    EXPECT_FALSE(isEnabled(fetchButton));
    snap("datasheets-offline");
    // Without the server's list a kept copy is offered under its file name, and that name is the
    // button.
    click(baseName(kept().value(0)));
    // The first file handed over came from the server, so mid(1) leaves the offline opening alone:
    // it has to be the kept path itself, not a further copy.
    EXPECT_EQ(sandbox.opener.files.mid(1), kept());
    EXPECT_EQ(readFile(kept().value(0)), served());

    // A row hands its file to the system and says nothing of what the system made of it.
    sandbox.opener.succeeds = false;
    click(baseName(kept().value(0)));
    settle();
    EXPECT_FALSE(shows(containing("PDF-fel")));
    snap("datasheets-offline-unopened");
}

// A PDF past what is kept offline is refused for its size, without being received whole.
TEST_F(DatasheetDialog, APdfPastTheOfflineLimitIsNotReceivedWhole)
{
    openDialog();
    fetch();
    PouringServer pouring("%PDF-", QByteArray(1 << 20, 'x'), 64);
    workshop.on("GET /api/inventory/8/datasheets/*/file", pouring.redirect());
    click("Gör tillgänglig offline");
    see("PDF-fel: Ogiltig PDF eller SHA-256; inget lagrades offline");
    // The message would look the same had the whole file come in before it was turned down. Only
    // the number of bytes sent shows that reading stopped early, with an allowance for what was
    // already on its way.
    EXPECT_LT(pouring.poured(), InventoryDatasheetCache::maxBytes + PouringServer::inFlight);
    EXPECT_TRUE(kept().isEmpty());
}

// The list read when the dialog opened fails after "Uppdatera" has found the server: the newer list stays.
TEST_F(DatasheetDialog, AnOlderFailedListDoesNotReplaceANewerOne)
{
    const QString list = "GET /api/inventory/*/datasheets";
    openDialog();
    fetch();
    see("Öppna PDF från server");
    click("Stäng");
    // The reading made as the dialog opens gets the 500 and the one from "Uppdatera" the normal
    // answer. Both are held, so that the test can let the newer one arrive first.
    workshop.replaceNextAnswer(list, ServerAnswer::error(500));
    workshop.hold(list);
    const qsizetype asked = workshop.count(list);
    // Opened without openDialog(), because that settles at once, while the list's answer is still
    // being held here.
    host().run(host().open<InventoryDatasheetDialog>(
        ApiService(settings), 7, 8, u"Timerkrets NE555"_s, u"https://example.com/datablad/ne555.pdf"_s));
    workshop.waitFor(list, asked + 1);
    click("Uppdatera");
    workshop.waitFor(list, asked + 2);
    // Counted before the release: one running task fewer then means that the newer answer has been
    // dealt with, and not merely sent.
    const int running = Surface::runningTasks();
    workshop.releaseLatest(list);
    waitUntil([&] { return Surface::runningTasks() < running; });
    see("Öppna PDF från server");
    // Now the older failure arrives. It has to be settled before the checks, or they would pass
    // without its having had a chance to replace the list.
    workshop.release();
    settle();
    EXPECT_TRUE(shows("Öppna PDF från server"));
    EXPECT_TRUE(isEnabled(fetchButton));
}

// The server lists another lot's datasheet under this one: it is neither shown here nor kept as this lot's copy.
TEST_F(DatasheetDialog, TourOfADatasheetListedForAnotherLotThatIsNotUsed)
{
    openDialog();
    fetch();
    see("Öppna PDF från server");
    click("Stäng");
    const Json own = workshop.table("datasheets").rows.value(0);
    // Only this reading carries the foreign lot_id, on a row otherwise equal to the real one, so
    // the lot alone decides. The later "Uppdatera" gets the server's own list.
    workshop.once("GET /api/inventory/8/datasheets", JsonList{own.with("lot_id", 3)});
    openDialog();
    see("Servern listade ett datablad som hör till en annan lagerpost, så det används inte.");
    EXPECT_FALSE(shows("Gör tillgänglig offline"));
    EXPECT_TRUE(isEnabled(fetchButton));
    snap("datasheets-another-lot");

    click("Uppdatera");
    see("Gör tillgänglig offline");
    seeGone("Servern listade ett datablad som hör till en annan lagerpost, så det används inte.");
}

TEST_F(DatasheetDialog, TourOfADamagedCopyThatIsNamedAndFetchedAgain)
{
    openDialog();
    fetch();
    click("Gör tillgänglig offline");
    see("Öppna offline");
    const QString path = kept().value(0);
    const QByteArray whole = readFile(path);
    QByteArray flipped = whole;
    // Changes one bit of byte 10 and keeps the length, so a comparison of sizes would not notice
    // it.
    flipped[10] = char(flipped[10] ^ 1);
    const QString online = "Den lokala kopian " + baseName(path)
        + " är skadad och öppnas inte. Välj Gör tillgänglig offline, så hämtas den på nytt.";
    // The damages are a changed bit, a file cut to 20 bytes and an empty file. Each turn ends with
    // the copy whole again at the same path, so the next one starts from a good copy.
    for (const QByteArray& damaged : {flipped, whole.left(20), QByteArray()}) {
        writeFile(path, damaged);
        click("Stäng");
        openDialog();
        see(online);
        EXPECT_FALSE(shows("Öppna offline"));
        if (damaged.isEmpty())
            snap("datasheets-damaged-copy");
        click("Gör tillgänglig offline");
        see("Öppna offline");
        seeGone(online);
        EXPECT_EQ(readFile(path), whole);
    }

    writeFile(path, flipped);
    click("Stäng");
    workshop.stop();
    openDialog();
    // With the server away the advice names "Uppdatera lagerkopia igen" and not the offline button
    // of a listed row.
    see("Den lokala kopian " + baseName(path)
        + " är skadad och öppnas inte. Välj Uppdatera lagerkopia igen när servern är tillgänglig, så hämtas den på nytt.");
    // The sentence above contains the file name, but shows() without containing() asks for a text
    // that is the name alone, which would be the button.
    EXPECT_FALSE(shows(baseName(path)));
}

// Whatever kept the list away, the offline text stands whole. The dialog reads the list only as it opens, after a
// fetch or an offline save and on "Uppdatera": a server found again leaves it as it is until the user asks.
TEST_F(DatasheetDialog, AnUnreadListSaysTheOfflineTextWholeAndIsReadAgainOnlyWhenAskedFor)
{
    const QString list = "GET /api/inventory/8/datasheets";
    openDialog();
    fetch();
    see("Öppna PDF från server");
    click("Stäng");
    const QString offline = "Servern är offline. Verifierade lokala PDF:er kan fortfarande öppnas.";
    for (const bool stopped : {false, true}) {
        if (stopped)
            workshop.stop();
        else
            workshop.once(list, ServerAnswer::error(403, "Dokumentbiblioteket är låst."));
        openDialog();
        see(offline);
        EXPECT_FALSE(shows("Öppna PDF från server"));
        if (stopped)
            workshop.start();
        // Counted once the server runs again and before the shell reports it, so a reading that
        // the dialog made on its own would show up as a difference.
        const qsizetype asked = workshop.count(list);
        shellFindsServerBack();
        settle();
        EXPECT_EQ(workshop.count(list), asked);
        see(offline);
        click("Uppdatera");
        workshop.waitFor(list, asked + 1);
        see("Öppna PDF från server");
        EXPECT_FALSE(shows(offline));
        EXPECT_TRUE(isEnabled(fetchButton));
        click("Stäng");
    }
}

// What an open, a store or a fetch met stays through "Uppdatera", and goes once the next of them starts.
TEST_F(DatasheetDialog, TourOfAMessageThatStaysThroughARefreshUntilTheNextActionStarts)
{
    const QString list = "GET /api/inventory/8/datasheets";
    const QString refused = "Kunde inte hämta PDF: Källan är inte godkänd.";
    const QString mismatch = "PDF-fel: PDF-filens SHA-256 stämmer inte";
    // Waits until the new request has reached the server and its answer is dealt with. Otherwise a
    // message seen afterwards could be left from before the refresh.
    const auto refresh = [&] {
        const qsizetype asked = workshop.count(list);
        click("Uppdatera");
        workshop.waitFor(list, asked + 1);
        settle();
    };
    openDialog();
    workshop.once("POST /api/inventory/8/datasheets/fetch", ServerAnswer::error(400, "Källan är inte godkänd."));
    fetch();
    see(refused);
    refresh();
    see(refused);
    snap("datasheets-refused-after-refresh");
    fetch();
    seeGone(refused);

    // One byte more than the stored file is enough to give another SHA-256, while the listed
    // digest stays as it was.
    workshop.once("GET /api/inventory/8/datasheets/1/file", ServerAnswer::bytes(served() + "x"));
    click("Öppna PDF från server");
    see(mismatch);
    refresh();
    see(mismatch);
    click("Gör tillgänglig offline");
    see("Öppna offline");
    seeGone(mismatch);
}

TEST_F(DatasheetDialog, NothingIsOpenedOrKeptThatLacksItsDigest)
{
    openDialog();
    workshop.once("POST /api/inventory/8/datasheets/fetch", ServerAnswer::error(400, "Källan är inte godkänd."));
    fetch();
    see("Kunde inte hämta PDF: Källan är inte godkänd.");
    fetch();

    for (const char* button : {"Öppna PDF från server", "Gör tillgänglig offline"}) {
        // Set again for each button, since a staged answer serves one request.
        workshop.once("GET /api/inventory/8/datasheets/1/file", ServerAnswer::bytes(served() + "x"));
        click(button);
        settle();
        see("PDF-fel: PDF-filens SHA-256 stämmer inte");
    }
    EXPECT_TRUE(kept().isEmpty());

    click("Gör tillgänglig offline");
    see("Öppna offline");
    // Changed while the dialog already offers the copy, so the digest has to be checked at the
    // click, not only when the list is drawn up. The button itself goes at the next refresh.
    writeFile(kept().value(0), served() + "x");
    click("Öppna offline");
    see("PDF-fel: Verifierad offline-PDF saknas");
    click("Uppdatera");
    seeGone("Öppna offline");
    // Holds for the whole test: neither a wrong download nor the altered copy reached the system.
    EXPECT_TRUE(sandbox.opener.files.isEmpty());

    click("Stäng");
    // Without a link there is nothing to fetch from, so the button is off even though the server
    // answers.
    openDialog("");
    EXPECT_FALSE(isEnabled(fetchButton));
}

} // namespace
} // namespace dizur
