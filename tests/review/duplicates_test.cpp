/*
 * Runs the duplicate screen over a sample stock to which copies of chosen lots have been added,
 * and checks what scanning, ticking, merging and keeping apart send and leave behind. The copies
 * are added first and the screen is shown after them, so its opening scan finds them. Most tests
 * then act through the buttons and compare the texts shown with the server's tables and its count
 * of requests; one feeds the screen a made-up scan instead.
 */
#include "core/lists.h"
#include "driver/ui_test.h"
#include "sample/sample_stock.h"
#include "screens/review/duplicate_maintenance_screen.h"

namespace dizur {
namespace {

// Single and marked merges both post here, one request for each pair, so the count of this route
// tells how many merges were tried.
const QString merge = "POST /api/workshops/7/inventory/merge-components";

class Duplicates : public UiTest {
protected:
    /// The copies become lots 13, 14 and so on, of the components 113, 114.
    DuplicateMaintenanceScreen* showWithCopiesOf(const QList<Id>& lots)
    {
        // Each copy takes the metadata of its source with the quantity set to 5. A lot named twice
        // gives two copies, which are then duplicates of each other as well.
        for (const Id id : lots)
            sample::addLot(workshop, sample::metadataOf(sample::lot(workshop, id)).with("quantity", 5));
        return show<DuplicateMaintenanceScreen>(settings);
    }

    SampleWorkshop workshop;
    const AppSettings settings = workshop.signIn();
};

} // namespace

TEST_F(Duplicates, TourMergesTwoPairsAndKeepsOneApart)
{
    showWithCopiesOf({5, 8, 11});
    click("Markera alla säkra");
    see("Elektrolytkondensator 470 µF · MPN EL25-471 · 470 µF · 25 V · Radial");
    see("Oplacerad: 5 st");
    snap("duplicates");
    // Three copies were added but only two pairs are ticked: the third is no certain duplicate,
    // and is the one kept apart below.
    click("Slå ihop markerade (2)");
    see(containing("4 komponentposter blir 2."));
    click("Slå ihop markerade");
    see("2 dubblettpar slogs ihop.");
    see("0 exakta");
    // The copied lots still exist after the merge. What changes is their component: lot 13 goes
    // from 113 to 105, and lot 14 from 114 to 108.
    EXPECT_EQ(sample::lot(workshop, 13)["component_id"], 105);
    EXPECT_EQ(sample::lot(workshop, 14)["component_id"], 108);

    settle();
    // The pair that is left cannot be merged at all; it can only be kept apart.
    EXPECT_FALSE(isEnabled("Slå ihop som samma komponent"));
    click("Behåll separata");
    see("Inga dubbletter hittades. Lagret ser rent ut.");
    see("1 tidigare avfärdade");
}

TEST_F(Duplicates, TourTheChosenSideStays)
{
    showWithCopiesOf({5});
    // The refused merge leaves the pair in place, so the same pair can be tried again with the
    // other side as the one to stay.
    workshop.once(merge, ServerAnswer::error(409, "Upptagen."));
    click("Slå ihop som samma komponent");
    snap("duplicate_merge");
    click("Behåll A som huvudpost");
    see("Upptagen.");
    click("Slå ihop som samma komponent");
    click("Behåll B som huvudpost");
    see("Dubbletterna slogs ihop. Backup skapad.");
    // B is the copy, so here the original lot 5 moves from component 105 to 113.
    EXPECT_EQ(sample::lot(workshop, 5)["component_id"], 113);
}

TEST_F(Duplicates, OverlappingPairsAreRefused)
{
    // Lot 5 and its two copies have the components 105, 113 and 114. They form the pairs 105-113,
    // 105-114 and 113-114, so each component stands in two of the three.
    showWithCopiesOf({5, 5});
    click("Markera alla säkra");
    click("Slå ihop markerade (3)");
    see(containing("Någon komponent förekommer i flera markerade par."));
    click("Avmarkera alla");
    EXPECT_FALSE(isEnabled("Slå ihop markerade (0)"));
    EXPECT_EQ(workshop.count(merge), 0);
}

TEST_F(Duplicates, TheFirstFailureStopsTheRest)
{
    showWithCopiesOf({3, 4, 5});
    click("Markera alla säkra");
    // Booked after the scan, so the pair of lot 4 is out of date on the screen. The pair of lot 3
    // is merged, that of lot 4 is refused and that of lot 5 is not sent: two requests, and two
    // pairs left.
    sample::book(workshop, 4, 1);
    click("Slå ihop markerade (3)");
    click("Slå ihop markerade");
    see("1 klara innan fel: Komponenten har ändrats.");
    see("2 exakta");
    EXPECT_EQ(workshop.count(merge), 2);

    // The new scan shows what is left, with nothing ticked: each pair is to be looked at again.
    see("Slå ihop markerade (0)");
    EXPECT_FALSE(closingAsks());
}

// A tick is a passing choice among the pairs as shown: every scan that answers takes it, and it holds no way out and
// no reading of the server.
TEST_F(Duplicates, TicksGoWithEveryScanAndHoldNeitherAWayOutNorAReading)
{
    showWithCopiesOf({5, 8, 11});
    const auto tickFirst = [this] {
        click(nth(0, containing("Markera par ")));
        see("Slå ihop markerade (1)");
    };
    tickFirst();
    EXPECT_FALSE(closingAsks());
    click("Kör kontroll igen");
    see("Slå ihop markerade (0)");

    tickFirst();
    // Keeps the third pair apart, not the ticked one. Both exact pairs remain, and yet the tick is
    // gone, because the decision brings a new scan.
    click(nth(2, "Behåll separata"));
    see("2 exakta");
    see("Slå ihop markerade (0)");

    tickFirst();
    // Merges the second pair while the first is ticked, so the pair that loses its tick is still
    // in the list.
    click(nth(1, "Slå ihop som samma komponent"));
    click("Behåll A som huvudpost");
    see("1 exakta");
    see("Slå ihop markerade (0)");
    EXPECT_EQ(workshop.count(merge), 1);

    tickFirst();
    workshop.stop();
    click("Kör kontroll igen");
    see("Servern tar inte emot anslutningar.");
    EXPECT_FALSE(closingAsks());
    // The screen scans by itself once the server is found again. The tick does not hold that
    // reading back, and goes with it.
    workshop.start();
    shellFindsServerBack();
    see("1 exakta");
    see("Slå ihop markerade (0)");

    // Opened on top of the shown screen, so that "Tillbaka" has somewhere to lead. The await below
    // ends only when the screen has closed, without a question in between.
    auto opened = host().open<DuplicateMaintenanceScreen>(settings);
    tickFirst();
    click("Tillbaka");
    await(std::move(opened));
    EXPECT_FALSE(shows("Kasta ändringarna?"));
}

TEST_F(Duplicates, AMergeWhoseAnswerIsLostSaysItMayBeDone)
{
    showWithCopiesOf({5, 8});
    const auto pair = [this] { click(nth(0, "Slå ihop som samma komponent")); };
    checkUnclearWrites(workshop,
        {{"merge", pair, "Behåll A som huvudpost", merge, "GET /api/workshops/7/inventory/duplicates", {}, {}}});
}

TEST_F(Duplicates, APairKeptApartWhoseAnswerIsLostSaysItMayBeDone)
{
    showWithCopiesOf({5});
    // A decision that was stored although its answer was lost would hide the pair from the next
    // scan. Each start therefore empties the table and shows the screen anew.
    const auto pair = [this] {
        workshop.table("separate_pairs").rows.clear();
        show<DuplicateMaintenanceScreen>(settings);
    };
    checkUnclearWrites(workshop,
        {{"separate", pair, "Behåll separata", "POST /api/workshops/7/inventory/duplicate-decisions",
            "GET /api/workshops/7/inventory/duplicates", {}, {}}});
    see("Inga dubbletter hittades. Lagret ser rent ut.");
}

TEST_F(Duplicates, ComponentsWhoseIdsARealCannotHoldAreMergedByTheirOwnIds)
{
    // Beyond 2^53 a double takes both for 9007199254740992.
    constexpr Id kept = 9'007'199'254'740'993;
    // From 2^53 on, doubles lie 2 apart, so an odd ID cannot pass through one unchanged. Both IDs
    // are odd, and a detour through a real number on either side would show in the request below.
    constexpr Id merged = 9'007'199'254'740'995;
    // The revision is the ID followed by "-1", so the request shows whether each revision was sent
    // under its own component.
    const auto side = [](Id id, const char* name) {
        return Json::object(
            {{"component_id", id}, {"merge_revision", intText(id) + u"-1"_s}, {"name", name}, {"lots", Json::array()}});
    };
    const Json pair = Json::object({{"left", side(kept, "Motstånd A")}, {"right", side(merged, "Motstånd B")},
        {"score", 100}, {"reasons", Json::array()}});
    workshop.on(u"GET /api/workshops/7/inventory/duplicates"_s,
        Json::object({{"exact", Json::array({pair})}, {"possible", Json::array()}, {"ignored_count", 0}}));
    // This answer has no content, and the receipt then speaks of the storage places and not of a
    // backup.
    workshop.on(merge, ServerAnswer::ok());
    showWithCopiesOf({});
    click("Markera alla säkra");
    see("Slå ihop markerade (1)");
    click("Slå ihop som samma komponent");
    click("Behåll A som huvudpost");
    see("Dubbletterna slogs ihop. Lagerplatserna behölls.");

    const Json sent = workshop.requests(merge).value(0).json;
    EXPECT_EQ(sent["target_component_id"], kept);
    EXPECT_EQ(sent["source_component_ids"], Json::array({merged}));
    EXPECT_EQ(sent["expected_revisions"],
        Json::object({{"9007199254740993", "9007199254740993-1"}, {"9007199254740995", "9007199254740995-1"}}));
}

TEST_F(Duplicates, AFailedScanLeavesThePairsAndTicksAsTheLastScanLeftThem)
{
    const DuplicateMaintenanceScreen* screen = showWithCopiesOf({5, 8});
    click(nth(1, containing("Markera par ")));
    see("Slå ihop markerade (1)");
    const QStringList keys = mapped(screen->pairs().exact, &DuplicatePair::key);
    // Stops the test here if the count is wrong, since keys[1] is read below.
    ASSERT_EQ(keys.size(), 2);

    workshop.once("GET /api/workshops/7/inventory/duplicates", ServerAnswer::error(500));
    click("Kör kontroll igen");
    see("Kunde inte kontrollera dubbletter (500)");
    EXPECT_EQ(mapped(screen->pairs().exact, &DuplicatePair::key), keys);
    // The second pair was ticked, so a tick remembered by the wrong key or moved to the first pair
    // would fail here.
    EXPECT_EQ(screen->ticked(), QSet{keys[1]});
}

TEST_F(Duplicates, AFailedScanCanBeRepeated)
{
    // Has to be set before the screen is shown, since its opening scan is the one to fail.
    workshop.once("GET /api/workshops/7/inventory/duplicates", ServerAnswer::error(500));
    showWithCopiesOf({});
    see("Kunde inte kontrollera dubbletter (500)");
    click("Kör kontroll igen");
    see("0 möjliga");
}

} // namespace dizur
