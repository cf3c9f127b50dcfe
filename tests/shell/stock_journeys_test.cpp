/*
 * Follows stock through the whole shell, from an empty local profile, from two photos on the
 * server, and from the offline copy once the server is gone. Every step finds its target by the
 * text on screen, so each one depends on the page that the step before it opened.
 */
#include "app_test.h"

#include "services/offline/offline_inventory_sync.h"

namespace dizur {

using StockJourneys = AppTest;

TEST_F(StockJourneys, ALocalLotIsPlacedFoundMovedEditedAndDeleted)
{
    // Serves both the top places and the one beneath "Skåp". Settling after the name appears lets
    // the tree come to rest before the next click in it.
    const auto create = [this](const QString& name) {
        type("Namn", name);
        click("Skapa");
        see(name);
        settle();
    };
    launchLocal();
    click("Lagerhantering");
    click("Skapa förvaringsställe");
    create("Skåp");
    clickAt(see("Skåp"), {4, 4}, Qt::RightButton);
    pick("Ny underplacering…");
    create("Låda");
    click("Nytt förvaringsställe / toppnod");
    create("Bänk");

    click("Inventera");
    click("Lägg in manuellt");
    type("Namn *", "Metallfilm");
    type("Värde", "4700");
    type("Enhet", "Ω");
    select("Placering", "Skåp / Låda");
    click("Spara i lager");
    see("1 direkt placerade");

    click("Komponenter");
    // The lot was saved as 4700 with the unit Ω, so the search has to match the value across
    // prefixes: 4700 Ω is 4,7 kΩ.
    type("Sök i lagret", "4,7 kΩ");
    see("1 träff");
    EXPECT_FALSE(shows(containing("ONLINE")));
    EXPECT_FALSE(shows("Exportera"));

    click("Lagerplatser");
    drag("Låda", "Bänk");
    // Dropping only asks. The lot lies in "Låda" and follows it, hence no places beneath it and
    // one lot.
    see("Flytta “Låda” till “Bänk”?\n\n0 underplaceringar och 1 lagerposter följer med automatiskt.");
    click("Flytta");
    click("Bänk");
    click("Placering: Bänk / Låda · på denna plats: 1");
    click("Redigera");
    type("Namn *", "Kolfilm");
    click("Spara");
    seeGone("Redigera komponent");
    click("Tillbaka");
    click("Kolfilm");
    click("Radera komponent");
    click("Radera");
    see("Placeringen och dess underplaceringar är tomma.");
}

TEST_F(StockJourneys, AComponentIdentifiedFromTwoPhotosShowsBothOnItsPage)
{
    launchOnline();
    // Both files are queued before any dialog opens, and the two presses of "Bildfil" take them in
    // turn.
    sandbox.pickers.willPick(sandbox.makeFile("ovansida.png", samplePicture(1)));
    sandbox.pickers.willPick(sandbox.makeFile("undersida.png", samplePicture(2)));
    click("Identifiera");
    click("Bildfil");
    click("Lägg till bild");
    click("Bildfil");
    see("2 bilder valda");
    click("Identifiera");
    click("Spara i lager");
    click("Spara som Oplacerad");
    type("Sök i lagret", "LM358");
    click("Operationsförstärkare LM358");
    // Waits for the second picture, as nth counts from zero. The count after it then rules out a
    // third.
    see(nth(1, "Visa bilden"));
    EXPECT_EQ(count("Visa bilden"), 2);
}

TEST_F(StockJourneys, TheGlobalSearchFallsBackToTheOfflineCopy)
{
    launchOnline();
    const AppSettings settings = SettingsService::load();
    const OfflineInventoryCache cache(settings);
    cache.setEnabled(true);
    // The copy has to be complete before the server stops, since nothing can be fetched for it
    // afterwards.
    await(cache.prepare(ApiService(settings), allStockSections()));
    see("Lageröversikt");
    workshop.stop();

    type("Komponent, verktyg, material, plats eller projekt…", "multimeter");
    see(containing("Servern är offline. Öppna lagret i sidomenyn"));
    press(Qt::Key_Return);
    see("Sök i lagret · offline");
    see("Multimeter");
    EXPECT_EQ(valueOf("Sök i lagret"), "multimeter");
}

} // namespace dizur
