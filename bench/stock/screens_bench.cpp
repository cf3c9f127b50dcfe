/*
 * Times the stock screens as they load, search, scroll and change a quantity, both against the
 * sample workshop and against the local file. A test first puts the stock in place with serve() or
 * fillLocalFile(), then opens a screen with the settings that belong to that source, and then
 * measures. Most figures are taken after settle(), so that work left over from the opening does
 * not fall into them. The limits are mainly one frame of 16 ms for the online screens and looser
 * ones where a change is written to the local file.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "large_local_stock.h"
#include "sample/sample_workshop.h"
#include "screens/stock/global_search_screen.h"
#include "screens/stock/inventory_screen.h"
#include "screens/stock/lot/component_detail_screen.h"
#include "services/local/workshop_store.h"
#include "typing.h"
#include "widgets/kit/scrolling.h"

namespace dizur {

namespace {

constexpr int lotCount = 20'000;
const QString thumbnails = "GET /api/inventory/*/images/*/thumbnail";

class StockScreensBench : public UiTest {
protected:
    /// The answers are encoded here, so that the server adds little to the figures.
    void serve(int lots)
    {
        const LargeStock stock(lots);
        Json rows = Json::array();
        // Each lot gets a thumbnail id of its own, so one card's picture cannot stand for
        // another's request.
        for (const StockLot& lot : stock.lots)
            rows.append(lot.json().with("thumbnail_image_id", lot.id()));
        workshop.on("GET /api/workshops/*/inventory", rows);
        workshop.on("GET /api/workshops/*/locations", Json::arrayOf(stock.locations));
        // A lot has two references, so 40,000 of them cover the first 20,000 lots. In a larger
        // stock the lots after those have none here.
        workshop.on("GET /api/workshops/*/library-snapshot",
            Json::object({{"owner_id", LargeStock::owner}, {"items", Json::arrayOf(stock.references.mid(0, 40'000))}}));
        workshop.on(thumbnails, ServerAnswer::bytes(samplePicture(1), "image/png"));
    }

    void openComponents(const AppSettings& settings)
    {
        show<InventoryScreen>(settings, InventoryScreenOptions{.initialView = "components"});
        // The plus button belongs to a card, so seeing it tells that the lots have been read and
        // not just that the screen is open.
        see("Lägg till 1 i lagret");
        drainEvents();
    }

    /// The median time from a press on the first card's plus to its new quantity, painted. Counts the quantity on.
    double plusTime(qint64& quantity)
    {
        // The quantity passed in must be the one that the first card shows. It is raised before
        // the text is looked for, so the wait is for the new number. Seven runs take 500 to 507,
        // and the caller can go on from there.
        const auto plus = [&] {
            click("Lägg till 1 i lagret");
            see(intText(++quantity));
            drainEvents();
        };
        return millisecondsOf(plus, 7);
    }

    SampleWorkshop workshop{SampleWorkshop::Content::Empty};
    // Has to stay below the workshop, which must exist before anyone can sign in to it.
    AppSettings online = workshop.signIn();
    const AppSettings local{StorageMode::Local, {}, {}, {}, {}, "member", {}};
};

TEST_F(StockScreensBench, SearchingAndScrollingTheStock)
{
    serve(lotCount);
    openComponents(online);
    settle();
    // All 20,000 lots have a thumbnail, so the limit of 20 holds only if cards far out of view do
    // not fetch theirs.
    budget("Thumbnails fetched for the first screen", double(workshop.count(thumbnails)), 20, "requests");
    budget("A scrolled frame of lot cards", scrolledFrameTime(widget<Scroller>()), 16);
    settle();
    budget("Memory with 20,000 lots, the server included", residentMiB(), 300, "MiB");
    budget("Key press to painted hits in the stock", keyPressTime(*this, "Sök i lagret"), 16);
}

TEST_F(StockScreensBench, SearchingEverything)
{
    serve(lotCount);
    show<GlobalSearchScreen>(online);
    see("Alla områden");
    budget("Key press to painted hits in the global search", keyPressTime(*this, "Sök i hela Dizur"), 16);
}

TEST_F(StockScreensBench, SearchingAHundredThousandLots)
{
    serve(100'000);
    openComponents(online);
    settle();
    budget("Key press to painted hits among 100,000 lots", keyPressTime(*this, "Sök i lagret"), 16);
    // slowestKeyOf() types into whichever widget has the focus, so the field is clicked first.
    click("Sök i lagret");
    budget("The slowest key of a query typed among them", slowestKeyOf("sortiment 1234"), 25);
    show<GlobalSearchScreen>(online);
    see("Alla områden");
    budget("The same in the global search", keyPressTime(*this, "Sök i hela Dizur"), 24);
}

TEST_F(StockScreensBench, TwoHundredThousandLotsStayWithinAFrame)
{
    serve(200'000);
    const QString list = u"GET /api/workshops/*/inventory"_s;
    for (const char* view : {"components", "outOfStock"}) {
        // The order matters: hold the answer, open the screen, wait for its request, and release
        // the answer inside the measured work. The opening of the screen is thereby left out of
        // the stall.
        workshop.hold(list);
        show<InventoryScreen>(online, InventoryScreenOptions{.initialView = view});
        workshop.waitFor(list);
        const double stall = longestStallOf([&] {
            workshop.release();
            see("Lägg till 1 i lagret");
            settle();
        });
        budget((std::string("Longest stall while 200,000 lots are read into ") + view).c_str(), stall, 16);
        // Without this the next waitFor() could be met by the request of the screen before, as
        // both ask for the same route.
        workshop.forgetRequests();
    }
    workshop.hold(list);
    show<GlobalSearchScreen>(online);
    workshop.waitFor(list);
    budget(
        "Longest stall while the global search reads them", longestStallOf([&] { workshop.release(), settle(); }), 16);
    workshop.forgetRequests();
    fillLocalFile(LargeStock(200'000));
    // There is no answer to hold back for the local file, so the opening of the screen is part of
    // this stall. The file is filled beforehand and does not count.
    const double stall = longestStallOf([&] { openComponents(local), settle(); });
    budget("Longest stall while 200,000 local lots are read", stall, 16);
}

TEST_F(StockScreensBench, OpeningAndAdjustingTheLocalStock)
{
    fillLocalFile(LargeStock(lotCount));
    budget("Opening 20,000 local lots", millisecondsOf([&] { openComponents(local); }, 5), 250);
    // fillLocalFile() puts 500 pieces in each lot.
    qint64 quantity = 500;
    budget("Plus to the painted quantity", plusTime(quantity), 50);
    settle();

    const StockLot lot = await(WorkshopStore::of(local)->listInventory()).last();
    show<ComponentDetailScreen>(local, lot);
    // Read from the store after the presses above, so the count starts right even if this is the
    // lot that they changed.
    qint64 onItsPage = lot.quantity();
    const auto plusOnItsPage = [&] {
        click("Lägg till 1");
        see(intText(++onItsPage) + " st");
        drainEvents();
    };
    budget("The same on the lot's own page", millisecondsOf(plusOnItsPage, 7), 250);
    settle();
}

TEST_F(StockScreensBench, AdjustingAHundredThousandLocalLots)
{
    fillLocalFile(LargeStock(100'000));
    openComponents(local);
    settle();
    qint64 quantity = 500;
    budget("Plus to the painted quantity among 100,000 local lots", plusTime(quantity), 150);
    settle();
    type("Sök i lagret", "Motstånd");
    settle();
    quantity = 500; // the first hit is another lot
    budget("The same while a search is shown", plusTime(quantity), 150);
    settle();
    // The quantity stands at 507 after the figure above, and these seven presses take the same lot
    // on to 514.
    budget("The longest stall of the UI thread meanwhile", longestStallOf([&] { plusTime(quantity); }), 50);
    settle();
}

} // namespace

} // namespace dizur
