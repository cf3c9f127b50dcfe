/*
 * Follows single lots through the stock list, their own pages and the forms, and checks the
 * screens against what is stored. The local test shares its store with the application, and the
 * server tests work against the sample workshop. The offline test needs the stock copy to be
 * prepared and the datasheet kept before the server stops.
 */
#include "app_test.h"

#include "services/local/workshop_store.h"
#include "services/offline/offline_inventory_cache.h"

// From the stock list to a lot's own page and back, in the whole application.
namespace dizur {

class LotJourneys : public AppTest {
protected:
    void find(const QString& query)
    {
        // The query must match exactly one lot, since the tests then click the lot by name.
        type("Sök i lagret", query);
        see("1 träff");
    }

    void openComponents()
    {
        click("Komponenter");
        see("Inventera");
        settle();
    }
};

TEST_F(LotJourneys, TheListFollowsALocalLotThatIsEditedAndDeleted)
{
    const auto store = WorkshopStore::of({.mode = StorageMode::Local});
    // Stored as 4700 Ω but searched for as "4,7 kΩ", so the search has to work on the value as it
    // is displayed.
    await(store->addInventory({.name = "Metallfilm", .valueNumber = 4700, .valueUnit = "Ω"}, 5));
    launchLocal();
    openComponents();
    find("4,7 kΩ");
    click("Metallfilm");
    click("Redigera");
    type("Namn *", "Kolfilm");
    click("Spara");
    click("Tillbaka");
    // The search was for the value, not the name, so the renamed lot must still be the one hit
    // after the way back.
    see("1 träff");

    click("Kolfilm");
    click("Radera komponent");
    click("Radera");
    see("Inventera");
    seeGone("Kolfilm");
    // Read from the store itself, so a lot that is merely hidden in the list would fail here.
    EXPECT_TRUE(await(store->listInventory()).isEmpty());
}

TEST_F(LotJourneys, ALotIdentifiedFromTwoPhotosShowsBoth)
{
    launchOnline();
    openComponents();
    click("Inventera");
    click("Foto / AI-identifiera");
    sandbox.pickers.willPick(sandbox.makeFile("ovan.png", samplePicture(1)));
    // Picks are queued in order: the first "Bildfil" gets ovan.png and the second gets under.png.
    sandbox.pickers.willPick(sandbox.makeFile("under.png", samplePicture(2)));
    click("Bildfil");
    click("Lägg till bild");
    click("Bildfil");
    see("2 bilder valda");
    click("Identifiera");
    type("Namn *", "Dubbel op-förstärkare");
    click("Spara i lager");
    click("Spara som Oplacerad");
    see("13 träffar");

    find("dubbel op");
    click("Dubbel op-förstärkare");
    see(nth(1, "Bild"));
    EXPECT_EQ(count("Visa bilden"), 2);
}

TEST_F(LotJourneys, AKeptDatasheetOpensFromTheOfflineCopyWhereAWithdrawalIsQueued)
{
    const AppSettings settings = workshop.signIn();
    const OfflineInventoryCache cache(settings);
    cache.setEnabled(true);
    await(cache.prepare(ApiService(settings), allStockSections()));
    // Fetched just to learn the checksum, because the kept file is listed under it with ".pdf"
    // added.
    const Json datasheet = await(ApiService(settings).stock().fetchInventoryDatasheet(8));
    launchOnline();
    openComponents();
    find("NE555");
    click("Datablad PDF");
    click("Gör tillgänglig offline");
    see("Öppna offline");

    workshop.stop();
    launch();
    find("NE555");
    click("Timerkrets NE555");
    click(datasheet["sha256"].text() + ".pdf");
    // The file handed to the opener must hold the same bytes as the server's, although the server
    // is stopped.
    EXPECT_EQ(readFile(sandbox.opener.files.value(0)), workshop.table("datasheets").file(1).body);
    EXPECT_EQ(count("Visa bilden"), 2);

    click("Registrera uttag i offlinekö");
    click("Registrera i offlinekö");
    see(containing("(preliminärt, −1 / +0)"));
    click("Timerkrets NE555");
    // With one out and none in, still waiting in the queue, the 8 is a forecast and is marked as
    // preliminary.
    see("8 st (preliminärt)");
}

} // namespace dizur
