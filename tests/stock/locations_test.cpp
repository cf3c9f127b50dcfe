#include "stock_screen_test.h"

namespace dizur {

namespace {

class LocationsTest : public StockScreenTest {
protected:
    void fromMenuOf(const QString& location, const QString& entry)
    {
        clickAt(see(location), {4, 4}, Qt::RightButton);
        pick(entry);
    }

    void create(const QString& name)
    {
        type("Namn", name);
        click("Skapa");
        see(name);
        settle();
    }
};

TEST_F(LocationsTest, ALocalLotIsFoundByItsValueAndFollowsItsDrawer)
{
    openStock(local, "locations");
    click("Skapa förvaringsställe");
    create("Skåp");
    fromMenuOf("Skåp", "Ny underplacering…");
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

    drag("Låda", "Bänk");
    see("Flytta “Låda” till “Bänk”?\n\n0 underplaceringar och 1 lagerposter följer med automatiskt.");
    click("Flytta");
    click("Bänk");
    see("Placering: Bänk / Låda · på denna plats: 1");
    fromMenuOf("Låda", "Ta bort…");
    click("Ta bort");
    see(containing("Placeringen innehåller lagerposter"));

    openStock(local, "components");
    type("Sök i lagret", "4,7 kΩ");
    see("1 träff");
    EXPECT_FALSE(shows(containing("ONLINE")));
    EXPECT_FALSE(shows("Exportera"));
}

TEST_F(LocationsTest, ALocationCannotBeDroppedIntoItselfButMovesToTheTopByDialog)
{
    openStock("locations");
    drag("Skåp A", "Fack 3");
    settle();
    EXPECT_FALSE(shows("Flytta placering?"));

    fromMenuOf("Låda 2", "Flytta till…");
    click("Fortsätt");
    see("Flytta “Låda 2” till “Rotnivå”?\n\n1 underplaceringar och 5 lagerposter följer med automatiskt.");
    click("Flytta");
    EXPECT_EQ(workshop.waitFor("PATCH /api/locations/3").json, R"({"parent_id": null})"_json);
}

TEST_F(LocationsTest, FoldingAndSelectionOutlastARenameButNotADeletion)
{
    workshop.table("locations").add(R"({"id": 7, "name": "Källaren", "parent_id": null})"_json);
    openStock("locations");
    click(beside("Låda 2", "Fäll ihop"));
    seeGone("Fack 3");
    click("Källaren");
    see("Placeringen och dess underplaceringar är tomma.");
    select("Åtgärder för Källaren", "Byt namn…");
    type("Namn", " Vinden ");
    press(Qt::Key_Return);
    see(nth(1, "Vinden"));
    EXPECT_EQ(workshop.last("PATCH /api/locations/7").json, R"({"name": "Vinden"})"_json);
    EXPECT_FALSE(shows("Fack 3"));

    select("Åtgärder för Vinden", "Ta bort…");
    click("Ta bort");
    see("Välj en placering i trädet.");
}

} // namespace

} // namespace dizur
