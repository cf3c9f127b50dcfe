/*
 * Exercises the location tree through its menus, dialogs and drags, and compares what is shown
 * with the requests the sample server received. Most steps go through fromMenuOf, which opens a
 * place's context menu and picks an entry. Writes are made to fail in two ways: refused outright,
 * where the dialog must keep its input, or carried out with the answer lost, where the tree must
 * be read again. The sample nests Fack 3 in Låda 2 in Skåp A, and several tests rely on that.
 */
#include "stock_screen_test.h"

#include "services/local/local_store.h"

namespace dizur {

namespace {

class LocationsTest : public StockScreenTest {
protected:
    // The right press has to come first: pick chooses from the menu that it opened.
    void fromMenuOf(const QString& location, const QString& entry)
    {
        clickAt(see(location), {4, 4}, Qt::RightButton);
        pick(entry);
    }
};

TEST_F(LocationsTest, ARefusalIsShownAndReloadsNothing)
{
    openStock("locations");
    fromMenuOf("Fack 3", "Ta bort…");
    see("Ta bort “Skåp A / Låda 2 / Fack 3”? Placeringen måste vara tom.");
    click("Ta bort");
    see("Exception: Placeringen är inte tom.");
    settle();
    // The single read is the one made on opening. A refused removal changed nothing, so it must
    // not cause another.
    EXPECT_EQ(workshop.count(lotList), 1);
}

TEST_F(LocationsTest, ARefusedNewRenamedOrMovedPlaceKeepsItsDialogWithWhatWasTyped)
{
    const ServerAnswer refusal = ServerAnswer::error(500, "Databasen är låst.");
    // The refusal serves one request, so the second press of the same button goes through with the
    // input still in the dialog. That makes two requests in all.
    workshop.once("POST /api/workshops/7/locations", refusal);
    openStock("locations");
    click("Nytt förvaringsställe / toppnod");
    type("Namn", "Källaren");
    select("Typ", "Skåp");
    click("Skapa");
    see(containing(u"Databasen är låst."_s));
    EXPECT_EQ(valueOf("Namn"), "Källaren");
    EXPECT_EQ(valueOf("Typ"), "Skåp");
    click("Skapa");
    seeGone("Namn");
    see("Källaren");
    EXPECT_EQ(workshop.count("POST /api/workshops/7/locations"), 2);

    workshop.once("PATCH /api/locations/3", refusal);
    fromMenuOf("Låda 2", "Byt namn…");
    type("Namn", "Låda 9");
    click("Spara");
    see(containing(u"Databasen är låst."_s));
    EXPECT_EQ(valueOf("Namn"), "Låda 9");
    click("Spara");
    seeGone("Namn");
    see("Låda 9");

    workshop.once("PATCH /api/locations/3", refusal);
    fromMenuOf("Låda 9", "Flytta till…");
    click("Fortsätt");
    click("Flytta");
    see(containing(u"Databasen är låst."_s));
    click("Flytta");
    seeGone("Flytta placering?");
    // No target was chosen in the first dialog, which means the top level. It is sent as an
    // explicit null, not left out.
    EXPECT_EQ(workshop.last("PATCH /api/locations/3").json, R"({"parent_id": null})"_json);
}

// A blank name ends the dialog, and nothing is sent or said, in either mode.
TEST_F(LocationsTest, ABlankNameEndsTheDialogAndNothingHappens)
{
    // Gives the local store a place named like one on the server, so the same steps can run in
    // both modes.
    await(LocalStore().createLocation("Låda 2", "Låda", {}));
    for (const AppSettings& settings : {online, local}) {
        SCOPED_TRACE(settings.isServer() ? "server" : "local");
        openStock(settings, "locations");
        const qsizetype places = await(LocalStore().listLocations()).size();
        click("Nytt förvaringsställe / toppnod");
        type("Namn", "  ");
        // The button stays enabled for a blank name, so it is the press that ends the dialog.
        EXPECT_TRUE(isEnabled("Skapa"));
        click("Skapa");
        seeGone("Namn");
        fromMenuOf("Låda 2", "Byt namn…");
        type("Namn", " ");
        click("Spara");
        seeGone("Namn");
        settle();
        see("Låda 2");
        EXPECT_EQ(snackTexts(), QStringList());
        // Read from the local store in both passes. The server's side is covered by the request
        // counts after the loop.
        EXPECT_EQ(await(LocalStore().listLocations()).size(), places);
        EXPECT_EQ(await(LocalStore().listLocations())[0].name(), "Låda 2");
    }
    EXPECT_EQ(workshop.count("POST /api/workshops/7/locations"), 0);
    EXPECT_EQ(workshop.count("PATCH /api/locations/*"), 0);
}

TEST_F(LocationsTest, ARenameMoveOrRemovalWhoseAnswerIsLostSaysItMayBeDone)
{
    SampleTable& locations = workshop.table("locations");
    const Json drawer = locations.row(3);
    // Builds the steps leading up to the final press. They may run repeatedly, so each run first
    // restores place 3 and adds place 7 again if an earlier removal went through. The drawer is
    // captured by value to keep its first state.
    const auto fromMenu = [this, &locations, drawer](QString entry) {
        return [this, &locations, drawer, entry] {
            locations.update(3, drawer);
            if (!locations.has(7))
                locations.add(R"({"id": 7, "name": "Källaren", "parent_id": null, "kind": "Skåp"})"_json);
            openStock("locations");
            // The removal works on Källaren, which has no places beneath it; rename and move work
            // on Låda 2.
            fromMenuOf(entry == u"Ta bort…"_s ? u"Källaren"_s : u"Låda 2"_s, entry);
            if (entry == u"Flytta till…"_s)
                click("Fortsätt");
            if (entry == u"Byt namn…"_s)
                type("Namn", "Låda 9");
        };
    };
    const QString list = "GET /api/workshops/7/locations";
    checkUnclearWrites(workshop,
        {
            {"rename", fromMenu("Byt namn…"), "Spara", "PATCH /api/locations/3", list, "Namn", "Låda 9"},
            {"move", fromMenu("Flytta till…"), "Flytta", "PATCH /api/locations/3", list, {}, {}},
            {"removal", fromMenu("Ta bort…"), "Ta bort", "DELETE /api/locations/7", list, {}, {}},
        });
}

TEST_F(LocationsTest, TourOfARemovalWhoseAnswerIsLost)
{
    workshop.table("locations").add(R"({"id": 7, "name": "Källaren", "parent_id": null, "kind": "Skåp"})"_json);
    openStock("locations");
    fromMenuOf("Källaren", "Ta bort…");
    // The removal itself is carried out and just its answer is replaced, which is why the place is
    // gone from the tree afterwards.
    workshop.replaceNextAnswer("DELETE /api/locations/7", ServerAnswer::error(503, "Underhåll pågår."));
    click("Ta bort");
    see(containing("Det kan redan vara borttaget"));
    seeGone("Källaren");
    snap("stock-location-removal-unclear");
}

TEST_F(LocationsTest, ALocationCannotBeDroppedIntoItselfButMovesToTheTopByDialog)
{
    openStock("locations");
    // Fack 3 lies beneath Skåp A, so this drop would make the cupboard a descendant of itself.
    drag("Skåp A", "Fack 3");
    settle();
    EXPECT_FALSE(shows("Flytta placering?"));

    fromMenuOf("Låda 2", "Flytta till…");
    click("Fortsätt");
    see("Flytta “Låda 2” till “Rotnivå”?\n\n1 underplaceringar och 5 lagerposter följer med automatiskt.");
    click("Flytta");
    // Waits for the request, since the press returns before it has reached the server.
    EXPECT_EQ(workshop.waitFor("PATCH /api/locations/3").json, R"({"parent_id": null})"_json);
}

TEST_F(LocationsTest, FoldingAndSelectionOutlastARenameButNotADeletion)
{
    workshop.table("locations").add(R"({"id": 7, "name": "Källaren", "parent_id": null})"_json);
    openStock("locations");
    click(beside("Låda 2", "Fäll ihop"));
    // Fack 3 is the sign of the folded state: it must still be hidden after the rename has
    // reloaded the tree.
    seeGone("Fack 3");
    click("Källaren");
    see("Placeringen och dess underplaceringar är tomma.");
    select("Åtgärder för Källaren", "Byt namn…");
    // The blanks around the name must not reach the server: " Vinden " is sent as "Vinden".
    type("Namn", " Vinden ");
    press(Qt::Key_Return);
    // nth counts from 0, so this waits for a second sight of the new name besides the first.
    see(nth(1, "Vinden"));
    EXPECT_EQ(workshop.last("PATCH /api/locations/7").json, R"({"name": "Vinden"})"_json);
    EXPECT_FALSE(shows("Fack 3"));

    select("Åtgärder för Vinden", "Ta bort…");
    click("Ta bort");
    // The selected place no longer exists, so the selection falls back to none.
    see("Välj en placering i trädet.");
}

} // namespace

} // namespace dizur
