/*
 * Follows stock that is withdrawn to a project and returned from it, through the consumption view
 * and the fake server's tables. Most tests clear the transactions, set the quantity of lot 7 and
 * withdraw through the API before the view is opened, so the sums can be followed by hand.
 * Withdrawals made directly through the API also play the part of another computer, since the open
 * view does not know of them until it reads again. The last test checks the cost sums alone,
 * without a view.
 */
#include "models/projects/consumption_row.h"
#include "project_test.h"

namespace dizur {

using ConsumptionTest = ProjectTest;

TEST_F(ConsumptionTest, AValueIsShownWithoutTrailingZeros)
{
    workshop.table("transactions").rows.clear();
    await(ApiService(settings).stock().adjustInventory(5, -1, 1));
    openProject();
    click("Förbrukat");
    see(containing("470 µF · Radial"));
}

TEST_F(ConsumptionTest, TourOfAWithdrawalAndAReturn)
{
    workshop.table("transactions").rows.clear();
    // Ten units at 2.50 kr: withdrawing three costs 7.50, and returning one gives 2.50 back. That
    // leaves a cost of 5.00 kr and eight units in the lot.
    workshop.table("lots").update(7, R"({"quantity": 10, "unit_cost": 2.5})"_json);
    openProject();
    click("Förbrukat");
    see(containing("Inga lageruttag är kopplade"));
    snap("project-consumption-empty");
    await(ApiService(settings).stock().adjustInventory(7, -3, 1));
    click("Uppdatera");
    see("Förbrukat 3 st · NPN-transistor BC547B");

    click("Återför till lagret");
    // What is no count from 1 to 3 leaves the dialog as it is, with nothing said and nothing booked.
    checkSilentRefusals(
        workshop, "POST /api/inventory/*/adjust", "Antal (1–3)", "Återför", {"", "abc", "-1", "2,5", "2.5", "0", "4"});
    type("Antal (1–3)", u" 1 "_s);
    snap("project-consumption-return");
    click("Återför");
    see("1 st återförda till lagret.");
    see("Känd materialkostnad: 5,00 kr");
    EXPECT_TRUE(shows("7,50 kr") && shows("-2,50 kr"));
    EXPECT_EQ(workshop.last("POST /api/inventory/7/adjust").json, R"({"quantity_delta": 1, "project_id": 1,
        "purpose_text": "Återfört från projekt: Förstärkare med brum"})"_json);
    EXPECT_EQ(workshop.table("lots").row(7)["quantity"], 8);
    snap("project-consumption");

    // What went back once cannot go back again.
    workshop.once("POST /api/inventory/7/adjust", ServerAnswer::error(409, "Posten är låst."));
    click("Återför till lagret");
    // One of the three is already back, so the limit has dropped to two and three is refused in
    // the dialog.
    type("Antal (1–2)", "3");
    EXPECT_FALSE(isEnabled("Återför"));
    type("Antal (1–2)", "2");
    click("Återför");
    see("Kunde inte återföra: Exception: Posten är låst.");
    // The refused attempt booked nothing. The dialog now proposes everything that is left, so the
    // two go back without a number being typed.
    click("Återför till lagret");
    click("Återför");
    see("2 st återförda till lagret.");
    EXPECT_EQ(workshop.table("lots").row(7)["quantity"], 10);
    EXPECT_FALSE(isEnabled("Återför till lagret"));

    // The limit is the lot's, over all the rows that took from it.
    await(ApiService(settings).stock().adjustInventory(7, -2, 1));
    click("Uppdatera");
    see("Förbrukat 2 st · NPN-transistor BC547B");
    // Two withdrawals, of three and two units, now stand against three returned. Two units are
    // out, so either row offers at most two, even the one that took three.
    for (const qsizetype taken : {0, 1}) {
        click(nth(taken, "Återför till lagret"));
        see("Antal (1–2)");
        click("Avbryt");
    }

    openReadCopy();
    click("Förbrukat");
    see(containing("Antal: -3 · "));
    EXPECT_FALSE(shows("Återför till lagret"));
}

TEST_F(ConsumptionTest, AReturnWhoseOutcomeIsUnknownShowsWhatTheServerHolds)
{
    workshop.table("transactions").rows.clear();
    workshop.table("lots").update(7, R"({"quantity": 10})"_json);
    await(ApiService(settings).stock().adjustInventory(7, -3, 1));
    openProject();
    click("Förbrukat");
    see("Förbrukat 3 st · NPN-transistor BC547B");
    // The server books the return but its reply is lost. The view reads the rows again, and with
    // nothing left out the button is disabled, so the return cannot be booked twice.
    workshop.loseNextAnswer("POST /api/inventory/7/adjust");
    click("Återför till lagret");
    click("Återför");
    see("Anslutningen till servern bröts. Ändringen kan redan vara bokförd – kontrollera saldot.");
    see("Återfört 3 st · NPN-transistor BC547B");
    EXPECT_FALSE(isEnabled("Återför till lagret"));
    EXPECT_EQ(workshop.table("lots").row(7)["quantity"], 10);
}

// Another computer returns units while this one shows them as taken. Only what is still out goes back.
TEST_F(ConsumptionTest, TourOfAReturnThatSendsOnlyWhatIsStillOutWhenItIsSent)
{
    const QString adjust = "POST /api/inventory/7/adjust";
    // Changes the stock past the open view, which goes on showing the old numbers.
    const auto elsewhere = [&](qint64 delta) { await(ApiService(settings).stock().adjustInventory(7, delta, 1)); };
    workshop.table("transactions").rows.clear();
    workshop.table("lots").update(7, R"({"quantity": 10})"_json);
    elsewhere(-3);
    openProject();
    click("Förbrukat");
    see("Förbrukat 3 st · NPN-transistor BC547B");

    // Two of three are returned elsewhere while the dialog still proposes three. Only the last one
    // is sent, which brings the lot from nine to ten and not to twelve.
    elsewhere(2);
    click("Återför till lagret");
    click("Återför");
    see("1 st återförda till lagret; 2 st hade redan återförts.");
    snap("project-consumption-returned-elsewhere");
    EXPECT_EQ(workshop.last(adjust).json["quantity_delta"], 1);
    EXPECT_EQ(workshop.table("lots").row(7)["quantity"], 10);
    EXPECT_FALSE(isEnabled("Återför till lagret"));

    sandbox.clock.advance(5s);
    seeGone("1 st återförda till lagret; 2 st hade redan återförts.");
    elsewhere(-2);
    click("Uppdatera");
    see("Förbrukat 2 st · NPN-transistor BC547B");
    elsewhere(2);
    // Counted after the calls made elsewhere, since they use the same route. The number must then
    // stand still, because with nothing out no request is sent at all.
    const qsizetype sent = workshop.count(adjust);
    click(nth(1, "Återför till lagret"));
    click("Återför");
    see("Ingenting återfördes: enheterna har redan återförts till lagret.");
    snap("project-consumption-nothing-out");
    EXPECT_EQ(workshop.count(adjust), sent);
    EXPECT_EQ(workshop.table("lots").row(7)["quantity"], 10);
}

TEST(ConsumptionSummary, CountsUnknownCostsApartAndNeverShowsMinusZero)
{
    // Only the withdrawal of four counts as units without cost; the return of two is not deducted,
    // and the row without a quantity adds nothing. The known cost is 0.3 minus three times 0.1,
    // which in floating point lands just below zero and must not be shown with a minus sign.
    const auto summary = ConsumptionSummary::of(records<ConsumptionRow>(R"([{"quantity_delta": -4},
        {"quantity_delta": 2}, {"effective_unit_cost": 9}, {"quantity_delta": -1, "effective_unit_cost": 0.3},
        {"quantity_delta": 3, "effective_unit_cost": 0.1}])"_json.objects()));
    EXPECT_EQ(summary.unitsWithoutCost, 4);
    EXPECT_EQ(formatSek(summary.knownCost), "0,00 kr");
    EXPECT_EQ(formatSek(-2.5), "-2,50 kr");
}

} // namespace dizur
