#include "stock_screen_test.h"

#include "models/stock/lot_identity.h"
#include "screens/stock/global_search_screen.h"
#include "services/account/settings_service.h"
#include "services/local/local_store.h"
#include "services/local/workshop_store.h"
#include "services/offline/offline_inventory_cache.h"
#include "services/offline/stock_outbox.h"
#include "support/gzip_body.h"
#include "widgets/kit/picture.h"
#include "widgets/kit/scrolling.h"

namespace dizur {

namespace {

// The star stands for the lot's id, which the handlers below get back as request.id(0).
const QString adjustment = "POST /api/inventory/*/adjust";
const QString minus = "Ta bort 1 från lagret";
const QString plus = "Lägg till 1 i lagret";

Target quantityOf(int quantity)
{
    // Matches by containing, so quantityOf(1) would also be met by a shown quantity of 10.
    return containing("på denna plats: " + intText(quantity));
}

TEST_F(StockScreenTest, TheOverviewsFiguresOpenTheirLists)
{
    // No other test opens a view by this name; it leads to the overview.
    openStock("anything");
    see("1050");
    click("Slut i lager");
    see("NPN-transistor BC547B");
    // One lot is out of stock. It can be raised, but not taken below zero.
    EXPECT_EQ(count(plus), 1);
    EXPECT_FALSE(isEnabled(minus));

    openStock("overview");
    click("Oplacerade");
    see("Spänningsregulator 7805");
    EXPECT_EQ(count(plus), 2);
}

// A thumbnail that the server cannot give shows its icon, and never says why: not on hover, nor to a screen reader.
TEST_F(StockScreenTest, AThumbnailThatFailsShowsItsIconAndNoError)
{
    const QString thumbnails = u"GET /api/inventory/*/images/*/thumbnail"_s;
    workshop.refuse(thumbnails, 503, "Bildlagret startar om");
    openStock("components");
    // Both conditions are needed: before the first request no picture is loading either, and the
    // check would then run before any thumbnail had failed.
    waitUntil([&] { return workshop.count(thumbnails) > 0 && !picturesLoading(); });
    settle();
    const QList<QWidget*> all = rootWidget().findChildren<QWidget*>();
    const auto tells = [](QWidget* widget) {
        return (widget->toolTip() + widget->accessibleName()).contains(u"Bildlagret"_s);
    };
    EXPECT_EQ(std::ranges::count_if(all, tells), 0);
}

TEST_F(StockScreenTest, AFailedLoadIsRetriedAndTheSearchWorksWithoutItsExtras)
{
    // once spoils a single answer, so the list loads when Uppdatera asks again. The two refused
    // routes go on failing, and the search must do without them.
    workshop.once(lotList, ServerAnswer::error(500, "Databasen är låst."));
    workshop.refuse("GET /api/workshops/*/inventory/ai-values", 500);
    workshop.refuse("GET /api/workshops/*/library-snapshot", 500);
    openStock("components");
    see("Exception: Databasen är låst.");
    click("Uppdatera");
    type("Sök i lagret", "4700 Ω");
    see("2 träffar");
    see("Referensbiblioteket kunde inte hämtas; övrig sökning fungerar. Referensbiblioteket kunde inte läsas (500).");
    see("AI-värden kunde inte hämtas online; enbart registrerade värden visas. Kunde inte läsa AI-tolkade värden "
        "(500).");

    click("Verktyg");
    click("Översikt");
    see("Lageröversikt");
}

// Each says why, in the stock search and in the global search, and they are read again once the shell finds the
// server back, as is a list whose read failed.
TEST_F(StockScreenTest, TourOfTheSearchsExtrasThatSayWhyTheyAreMissingAndAreReadAgainWhenTheServerReturns)
{
    const QString aiValues = u"GET /api/workshops/*/inventory/ai-values"_s;
    // reads is the total for the whole test, not for this call: 1 for the opening, 2 for the first
    // return of the server, 3 for the reload after the failed list, 4 for the global search and 5
    // for the last return.
    const auto returnsAndReadsAgain = [this, &aiValues](qsizetype reads) {
        shellFindsServerBack();
        workshop.waitFor(aiValues, reads);
        // Both notices, on AI values and on the library, contain these words, so this waits until
        // neither is left.
        waitUntil([this] { return !shows(containing("kunde inte hämtas")); });
    };
    workshop.once(aiValues, ServerAnswer::error(503, "AI-tjänsten startar om"));
    workshop.once("GET /api/workshops/*/library-snapshot", ServerAnswer::error(500, "Biblioteket är låst"));
    openStock("components");
    type("Sök i lagret", "4700 Ω");
    see("AI-värden kunde inte hämtas online; enbart registrerade värden visas. AI-tjänsten startar om.");
    see("Referensbiblioteket kunde inte hämtas; övrig sökning fungerar. Biblioteket är låst.");
    snap("stock-search-extras-missing");
    returnsAndReadsAgain(2);
    see("2 träffar");

    workshop.once(lotList, ServerAnswer::error(503, "Databasen startar om"));
    click("Uppdatera");
    see(containing("Databasen startar om"));
    shellFindsServerBack();
    workshop.waitFor(aiValues, 3);
    see("2 träffar");
    // Lets the old screen finish first, as a late request from it could use up the failure meant
    // for the global search.
    settle();

    workshop.once(aiValues, ServerAnswer::error(503, "AI-tjänsten startar om"));
    show<GlobalSearchScreen>(online, "relä");
    see("AI-värden kunde inte hämtas; övrig sökning fungerar. AI-tjänsten startar om.");
    see("Relä 12 V växlande");
    snap("stock-global-search-part-missing");
    returnsAndReadsAgain(5);
    see("Relä 12 V växlande");
}

TEST_F(StockScreenTest, MinusIsBookedToTheChosenProject)
{
    const Json pump = workshop.table("projects").add(Json::object({{"title", "Pump"}, {"owner_id", *online.userId}}));
    openStock("components");
    click("Till projekt");
    click("Pump");
    type("Sök i lagret", "NE555");
    see("1 träff");
    click(minus);
    see(quantityOf(8));
    // The booking carries the project's id and a purpose text made from its title, besides the
    // change of -1.
    EXPECT_EQ(workshop.last(adjustment).json,
        Json::object({{"quantity_delta", -1}, {"project_id", pump["id"]}, {"purpose_text", "Uttag till Pump"}}));

    workshop.refuse(adjustment, 409, "Saldot räcker inte.");
    click(minus);
    see("Exception: Saldot räcker inte.");
    // The opening read the list once, so the two presses together led to just one more read.
    EXPECT_EQ(workshop.count(lotList), 2);
}

TEST_F(StockScreenTest, ASlowOlderLoadDoesNotBringBackTheQuantityThatANewBalanceIsReckonedFrom)
{
    openStock("components");
    type("Sök i lagret", "NE555");
    // The detour lets one answer be held while later ones pass.
    workshop.once(lotList, ServerAnswer::bytes({}, "text/plain", 302).withHeader("Location", "/slow"));
    // The answer is built here, before the press, so it still says 9 when it is let go.
    workshop.on("GET /slow", ServerAnswer(Json::array({sample::lot(workshop, 8)})));
    workshop.hold("GET /slow");
    click("Uppdatera");
    // The old load must be under way before the press; otherwise it would not be the older of the
    // two.
    workshop.waitFor("GET /slow");
    click(plus);
    see(quantityOf(10));
    // Now the answer with 9 arrives, after the press has already brought the quantity to 10.
    workshop.release();
    settle();

    click("Ändra lagersaldo");
    EXPECT_EQ(valueOf("Nytt antal"), "10");
    // What is no count of 0 or more leaves the dialog as it is, with nothing said and nothing booked.
    checkSilentRefusals(workshop, adjustment, "Nytt antal", "Sätt saldo", {"", "abc", "-1", "2,5", "2.5"});
    type("Nytt antal", "25");
    press(Qt::Key_Return);
    see(quantityOf(25));
    // 25 - 10 = 15. Had the held answer brought back the 9, the booking would have been 16 and the
    // stock one too high.
    EXPECT_EQ(workshop.last(adjustment).json["quantity_delta"], 15);
}

TEST_F(StockScreenTest, TourOfAPressWhoseOutcomeIsUnknownShowingWhatTheServerHolds)
{
    openStock("components");
    type("Sök i lagret", "NE555");
    see(quantityOf(9));
    // The server books the press but its answer never arrives, so the 10 seen below has to come
    // from a new read.
    workshop.loseNextAnswer(adjustment);
    click(plus);
    see("Anslutningen till servern bröts. Ändringen kan redan vara bokförd – kontrollera saldot.");
    see(quantityOf(10));
    snap("stock-outcome-unknown");

    // A server that fails may have failed after booking.
    workshop.on(adjustment, [&](const ServerRequest& request) {
        // Books first and fails afterwards. The handler stays in force until the next one takes
        // its place.
        sample::book(workshop, request.id(0), request.json["quantity_delta"].asInt());
        return ServerAnswer::error(500);
    });
    click(plus);
    see("Kunde inte ändra lagret (500). Ändringen kan redan vara bokförd – kontrollera saldot.");
    see(quantityOf(11));
    EXPECT_EQ(sample::lot(workshop, 8)["quantity"], 11);

    // So may one whose packed answer was cut on the way.
    const QByteArray booked = gzipped("", R"({"id": 8, "quantity": 12})", 1);
    workshop.on(adjustment, [&](const ServerRequest& request) {
        sample::book(workshop, request.id(0), request.json["quantity_delta"].asInt());
        // A gzip stream ends with eight bytes of checksum and length. Without them the answer
        // cannot be verified, although the booking has been made.
        return ServerAnswer::bytes(booked.chopped(8), "application/json").withHeader("Content-Encoding", "gzip");
    });
    click(plus);
    see("Serverns packade svar är skadat eller ofullständigt och kunde inte packas upp. Ändringen kan redan vara "
        "bokförd – kontrollera saldot.");
    see(quantityOf(12));

    // And one that the server answered with a 303, whose result could then not be read.
    workshop.on(adjustment, [&](const ServerRequest& request) {
        // Here the booking is confirmed by the status alone; the address that should tell the
        // result answers 404.
        sample::book(workshop, request.id(0), request.json["quantity_delta"].asInt());
        return ServerAnswer::error(303).withHeader("Location", "/api/booked");
    });
    workshop.on("GET /api/booked", ServerAnswer::error(404));
    click(plus);
    see("Servern har utfört begäran (303), men svaret som den pekade på kunde inte läsas (404). Ändringen kan redan "
        "vara bokförd – kontrollera saldot.");
    see(quantityOf(13));
    // Four presses, four requests: a press with an unknown outcome must not be sent again by
    // itself, since that could book it twice.
    EXPECT_EQ(workshop.count(adjustment), 4);
}

TEST_F(StockScreenTest, ANewBalanceIsReckonedFromTheLotAsStoredNotAsShown)
{
    // The local twin of the server's lot 8, with the same name and the same 9 pieces, so one run
    // of steps serves both modes.
    const Id localLot = await(LocalStore().addInventory({.name = "Timerkrets NE555"}, 9)).id();
    // otherComputer changes the stored quantity without the screen knowing, and stored reads it
    // back past the screen.
    struct Mode {
        AppSettings settings;
        std::function<void(qint64)> otherComputer;
        std::function<qint64()> stored;
    };
    const Mode modes[] = {
        {online, [&](qint64 delta) { sample::book(workshop, 8, delta); },
            [&] { return sample::lot(workshop, 8)["quantity"].asInt(); }},
        {local, [&](qint64 delta) { await(LocalStore().adjustInventory(localLot, delta)); },
            [&] { return await(LocalStore().getInventory(localLot))->quantity(); }},
    };
    for (const auto& [settings, otherComputer, stored] : modes) {
        const auto setBalance = [&](const QString& typed) {
            click("Ändra lagersaldo");
            type("Nytt antal", typed);
            click("Sätt saldo");
            settle();
        };
        openStock(settings, "components");
        type("Sök i lagret", "NE555");
        see(quantityOf(9));
        // The store now holds 5 while the screen shows 9. Setting 10 must book 5; reckoned from
        // the screen it would book 1 and leave 6.
        otherComputer(-4);
        setBalance("10");
        see(quantityOf(10));
        EXPECT_EQ(stored(), 10);

        // The store holds 7 while the screen already shows the 10 that is typed. The 3 missing
        // must be booked all the same.
        otherComputer(-3);
        setBalance("10");
        EXPECT_EQ(stored(), 10);

        // The store already holds 12, so there is nothing to book, but the screen must go from 10
        // to 12.
        otherComputer(2);
        setBalance("12");
        see(quantityOf(12));
        EXPECT_EQ(stored(), 12);
    }
    // The server got the changes of 5 and 3. The third balance needed none, and local mode sends
    // nothing here.
    EXPECT_EQ(workshop.count(adjustment), 2);
}

TEST_F(StockScreenTest, FastPressesAreAllCountedAndTheListStaysWhereItIs)
{
    // The quantities lie a hundred apart, so the last two digits show how many presses a lot got,
    // whichever lot it is.
    for (int lot = 0; lot < 60; ++lot)
        sample::addLot(workshop, Json::object({{"name", "Säkring " + intText(lot)}, {"quantity", 1000 + lot * 100}}));
    openStock("unplaced");
    Scroller* list = widget<Scroller>();
    list->scrollTo(1500);
    QWidget* button = see(nth(3, plus));
    // The height within the list is noted before the presses, to compare with afterwards.
    const int top = button->mapTo(list, QPoint()).y();
    // The clicks do not wait for one another's answers, so several bookings can be on their way at
    // once.
    for (int presses = 0; presses < 10; ++presses)
        clickAt(button, button->rect().center());
    // Waits for the tenth request and takes the lot's id from its path: split at the slashes,
    // /api/inventory/8/adjust has the id as part 3, after the empty part 0.
    const Id lot = workshop.waitFor(adjustment, 10).path().section(u'/', 3, 3).toLongLong();
    settle();
    const qint64 quantity = sample::lot(workshop, lot)["quantity"].asInt();
    EXPECT_EQ(quantity % 100, 10);
    // The very same button must now stand beside the new quantity. A list built anew would have
    // another button, and the next click could miss.
    EXPECT_EQ(see(beside(intText(quantity), plus)), button);
    EXPECT_EQ(button->mapTo(list, QPoint()).y(), top);
}

TEST_F(StockScreenTest, AValuePastedWithAPlainUIsFoundInMicrofarad)
{
    const auto store = WorkshopStore::of(local);
    await(store->addInventory({.name = "Elektrolyt", .valueNumber = 10, .valueUnit = "uF"}, 5));
    await(store->addInventory({.name = "Keramisk", .valueNumber = 10, .valueUnit = "nF"}, 5));
    openStock(local, "components");
    click("Sök & filter");
    // The stored unit is written with a plain u. Both the micro sign and the equal amount 10000 nF
    // must find it, and neither may find the lot of 10 nF.
    for (const char* query : {"10 \u00B5F", "10000 nF"}) {
        type("Elektriskt värde", query);
        see("1 träff");
        see("Elektrolyt");
    }
    type("Elektriskt värde", "10 uF");
    // Choosing a unit replaces the one typed and leaves the number alone: 10 uF becomes 10 nF, not
    // 10000 nF.
    click("nF");
    EXPECT_EQ(valueOf("Elektriskt värde"), "10 nF");
    see("Keramisk");

    show<GlobalSearchScreen>(local, "10 \u00B5F");
    see("Elektrolyt");
    EXPECT_FALSE(shows("Keramisk"));
}

TEST_F(StockScreenTest, ALocalPressChangesEveryFigureAndHitThatCountsIt)
{
    const auto store = WorkshopStore::of(local);
    const StockLot relay = await(store->addInventory({.name = "Relä"}, 0));
    await(store->addInventory({.name = "Säkring"}, 41));
    openStock(local, "overview");
    see(beside("Slut i lager", "1"));
    // One press must move two figures: the pieces from 41 to 42 and the lots out of stock from 1
    // to 0.
    click(beside("Relä", plus));
    see(beside("Komponenter (st)", "42"));
    see(beside("Slut i lager", "0"));

    // Changed meanwhile in more than its quantity: the whole stock is read again.
    await(store->updateInventory(relay.id(), {.name = "Relä", .category = "Relä"}));
    click(beside("Relä", plus));
    see(beside("Kategorier", "1"));
    see(beside("Komponenter (st)", "43"));

    openStock(local, "components");
    click("Sök & filter");
    select("Lager: alla", "Lågt saldo");
    see("1 träff");
    // The relay has 2 pieces, which counts as low, and 3 does not. The press therefore takes the
    // card out of the very list it stands in.
    click(plus);
    see("0 träffar");
    EXPECT_EQ(await(store->listInventory()).first().quantity(), 3);
}

TEST_F(StockScreenTest, ACardLeadsToItsPageItsDatasheetsAndOnlyToWebLinks)
{
    // A lot whose purchase link points at a local file rather than at the web.
    sample::addLot(workshop, R"({"name": "Fälla", "purchase_url": "file:///bin/sh"})"_json);
    openStock("components");
    type("Sök i lagret", "Fälla");
    see("1 träff");
    click("Köp fler");
    // A link that is not opened says nothing on the card.
    settle();
    // The link must be turned away quietly: no message is shown and nothing is handed to the
    // opener.
    EXPECT_EQ(snackTexts(), QStringList());
    EXPECT_TRUE(sandbox.opener.links.isEmpty());
    type("Sök i lagret", "NE555");
    click("Datablad PDF");
    EXPECT_EQ(destinations.opened<to::Datasheets>().lotId, 8);
    click("Köp fler");
    EXPECT_EQ(sandbox.opener.links, QStringList{"https://example.com/butik/ne555"});
    EXPECT_TRUE(sandbox.opener.files.isEmpty());

    // Books 11 more on the server while the card still shows 9, so the 20 seen after the page was
    // opened must have been read anew.
    sample::book(workshop, 8, 11);
    click("Timerkrets NE555");
    EXPECT_EQ(destinations.opened<to::Lot>().lot["id"], 8);
    see(quantityOf(20));
}

TEST_F(StockScreenTest, TourOfTheOfflineCopyFollowingAnAdjustmentAndASync)
{
    const OfflineInventoryCache cache(online);
    cache.setEnabled(true);
    openStock("outOfStock");
    click("Synka lager");
    see(containing("Lager synkat. 21 poster; 5 bilder hämtade, 0 återanvända."));
    snap("stock-synced");
    // Raises the only lot in this list from 0 to 1, which empties the list.
    click(plus);
    see("Inga komponenter är slut i lager.");
    settle();
    // The press must reach the offline copy as well, without another sync. Row 6 is the lot that
    // was raised.
    EXPECT_EQ(await(cache.read())->rows(StockSection::Components).at(6)["quantity"], 1);

    // With the server gone the sync fails. The screen must say that the old copy is kept, and the
    // earlier message of success must not be left standing.
    workshop.stop();
    click("Synka lager");
    see(containing("Lagersynk misslyckades. Gammal kopia bevaras: "));
    EXPECT_FALSE(shows(containing("Lager synkat")));
}

TEST_F(StockScreenTest, ASyncWhoseCopyMissesAPictureSaysWhichAndWhy)
{
    OfflineInventoryCache(online).setEnabled(true);
    // Refuses the picture files of one lot only, so the rest of the sync can go through: 4
    // pictures arrive instead of 5, and the report names the lot and the picture that failed.
    workshop.refuse("GET /api/inventory/5/images/*/file", 500, "Bildlagret svarar inte");
    openStock("outOfStock");
    click("Synka lager");
    see(containing("Lager synkat med fel. 21 poster; 4 bilder hämtade"));
    see(containing(
        "Kopian är ofullständig – 1 bild kunde inte hämtas: components:5 bild 2: Exception: Bildlagret svarar inte."));
}

TEST_F(StockScreenTest, TourOfASyncThatCannotBookAQueuedChangeAndIsNotToldAsWhole)
{
    OfflineInventoryCache(online).setEnabled(true);
    const Json capacitor = sample::lot(workshop, 5);
    // Puts a withdrawal straight into the outbox, as though made while offline, so that the sync
    // has a change to send.
    OfflineInventoryOutbox(online).record(
        {offlineInventoryIdentity(capacitor), "Elektrolytkondensator 470 µF", 5, {}, 2, capacitor["quantity"].asInt()});
    workshop.refuse("POST /api/offline-inventory/withdrawal", 500, "Bokföringen är stängd för bokslut");
    openStock("outOfStock");
    click("Synka lager");
    // All 5 pictures arrived, so the fault reported is that of the queued change alone.
    see(containing("Lager synkat med fel. 21 poster; 5 bilder hämtade"));
    see(containing("Väntar/granskning: 1. Köade ändringar är inte kvitterade och skickas igen vid nästa synk. "
                   "Uttag: Elektrolytkondensator 470 µF: Bokföringen är stängd för bokslut."));
    snap("stock-sync-change-not-acknowledged");
    // The refused change has not touched the server's quantity; it stays in the queue for the next
    // sync.
    EXPECT_EQ(sample::lot(workshop, 5)["quantity"], capacitor["quantity"]);
}

// Takes the place of the real export so that the test decides when it ends and how. open() keeps
// the request and then waits on outcome, which the test completes with a result, completes with
// nothing, or fails with an error. While it waits, the screen is in the middle of an export.
class ExportingDestinations : public Destinations {
public:
    Task<bool> open(Surface&, AppSettings, Destination destination) override
    {
        // std::get throws if the screen opens any other destination, so a wrong one cannot pass
        // unnoticed.
        request = std::get<to::ArchiveExport>(destination);
        // An empty outcome skips onSaved, so the screen gets no result to report.
        if (const auto result = co_await outcome.wait())
            request.onSaved(*result);
        co_return false;
    }
    View embed(const AppSettings&, const Embedded&) override { return {}; }

    to::ArchiveExport request;
    Completer<std::optional<InventoryFullArchiveResult>> outcome;

private:
    // Declared last, so it is made after request and outcome and destroyed before them.
    Replacement m_inForce{*this};
};

TEST_F(StockScreenTest, TourOfTheArchiveExportReportingEachOutcomeAndTakingItsNoticeAway)
{
    ExportingDestinations archive;
    const Target notice = containing("Skapar komplett lagerarkiv");
    const auto begin = [&](const char* choice) {
        // Each round needs a fresh completer, set before the click that makes open() wait on it;
        // the old one has already been completed.
        archive.outcome = {};
        click("Exportera");
        click(choice);
        see(notice);
        // No second export can be started while one is running.
        EXPECT_FALSE(isEnabled("Exportera"));
    };
    openStock("overview");

    begin("Utan privata fält");
    EXPECT_FALSE(archive.request.includePrivate);
    // An export that ends with nothing takes its notice away.
    archive.outcome.complete(std::nullopt);
    seeGone(notice);

    click("Exportera");
    snap("stock-export-choice");
    // Leaving the choice must not block a later export, which the next round shows.
    click("Avbryt");
    begin("Med alla fält");
    EXPECT_TRUE(archive.request.includePrivate);
    // The report's ZIP-delar is the number of file names, here 2. The 2 before 4096 is the count
    // of lots with nothing but a datasheet link.
    archive.outcome.complete(InventoryFullArchiveResult{"INDEX.json", {"a.zip", "b.zip"}, 12, 9, 4, 1, 2, 4096});
    see(containing("Endast databladslänk: 2\nZIP-delar: 2\nTotalt 4096 byte i ZIP-delar\n\nIndexfil: INDEX.json"));
    snap("stock-export-report");
    click("Stäng");

    begin("Med alla fält");
    archive.outcome.fail(Error("Disken är full."));
    see("Exception: Disken är full.\n\nIngen ofullständig exportfil behölls. Lagret ändrades inte.");
    snap("stock-export-failed");
    click("OK");
    // The notice must go after a failure too, not only after a result.
    seeGone(notice);
    settle();
}

// The picture size is the user's, for every list in either mode: locally, where no stock item has a picture of its
// own, it sets the size of the tiles that stand in for one, and the global search's "Med bild" finds none.
TEST_F(StockScreenTest, TourOfLocalListsWhosePictureSizeAndFilterWorkAsTheyDoOnline)
{
    const auto store = WorkshopStore::of(local);
    const Location shelf = await(store->createLocation("Hylla", "shelf", std::nullopt));
    await(store->addInventory({.name = "Timerkrets NE555", .locationId = shelf.id()}, 0));
    await(store->addInventory({.name = "Transistor BC547"}, 3));
    // The sides of a lot card's tile, and of a search hit's, at "Normal", "Stor" and "Extra stor" in a wide window.
    const QList<int> lotSides{74, 170, 311};
    const QList<int> hitSides{62, 143, 260};
    // The numbers of tiles follow from the two lots: the first has a place and no pieces, the
    // second has pieces and no place. So the list of a place, outOfStock and unplaced show one
    // tile each, and the others show both.
    const struct {
        const char* name;
        std::function<void()> open;
        qsizetype tiles;
        QList<int> sides;
    } lists[] = {
        {"overview", [&] { openStock(local, "overview"); }, 2, lotSides},
        {"components", [&] { openStock(local, "components"); }, 2, lotSides},
        {"locations", [&] { openStock(local, "locations"), click("Hylla"), see("Timerkrets NE555"); }, 1, lotSides},
        {"outOfStock", [&] { openStock(local, "outOfStock"); }, 1, lotSides},
        {"unplaced", [&] { openStock(local, "unplaced"); }, 1, lotSides},
        {"search", [&] { show<GlobalSearchScreen>(local), see("2 träffar"); }, 2, hitSides},
    };
    for (const auto& [name, open, tiles, sides] : lists) {
        SCOPED_TRACE(name);
        open();
        EXPECT_FALSE(shows("Kräver serverläge"));
        // Normal comes last, so the next list starts from it and the click on Stor is a real
        // change there.
        for (const auto& [size, side] : {std::pair{"Stor", sides[1]}, {"Extra stor", sides[2]}, {"Normal", sides[0]}}) {
            click(size);
            // Waits for the choice to be marked and for exactly the expected number of squares of
            // that side, such as two of 170 for the overview at Stor.
            waitUntil([&] { return isSelected(size) && countSquares(side) == tiles; });
            if (QString::fromUtf8(size) == u"Stor"_s)
                snap(u"stock-"_s + QString::fromLatin1(name) + u"-local"_s);
        }
    }

    // The loop ends on the global search, so these choices act there. Neither lot has a picture of
    // its own, hence 0 hits with and 2 without.
    select("Bild: alla", "Med bild");
    see("0 träffar");
    select("Med bild", "Utan bild");
    see("2 träffar");
}

TEST_F(StockScreenTest, Tour)
{
    // Added before the first screen opens, so the views that follow are drawn with a proposed AI
    // value in the stock.
    workshop.table("ai_values")
        .add(R"({"lot_id": 12, "status": "proposed", "display_number": 400, "display_unit": "Ω"})"_json);
    openStock("overview");
    snap("stock-overview");
    type("Komponent, verktyg, material, plats eller projekt…", "löd");
    see("Lödstation");
    snap("stock-overview-search");
    click("BOM-kontroll");
    snap("stock-bom");
    click("Öppna BOM-kontroll");
    // Opened from the overview, the BOM check belongs to no project.
    EXPECT_FALSE(destinations.opened<to::Bom>().projectId);

    openStock("components");
    snap("stock-components");
    click(nth(0, "Ändra lagersaldo"));
    snap("stock-quantity");
    click("Avbryt");
    for (const char* view : {"outOfStock", "unplaced", "importList"}) {
        openStock(view);
        snap(u"stock-"_s + QString::fromLatin1(view));
    }
    openStock("locations");
    click("Låda 2");
    snap("stock-locations");
    click("Nytt förvaringsställe / toppnod");
    snap("stock-location-new");
    click("Avbryt");
    // Saved before the settings open, so that they have a last place to show and to lock.
    SettingsService::saveLastInventoryLocation(3);
    openStock("settings");
    snap("stock-settings");
    click("Lås senaste inventeringsplats");
    snap("stock-settings-locked");
    click("Inventera");
    snap("stock-add-choice");
    click("Lägg in manuellt");
    snap("stock-add-form");
    // This test puts nothing in the local store, so these three views are drawn empty.
    openStock(local, "locations");
    snap("stock-locations-empty");
    openStock(local, "overview");
    snap("stock-overview-empty");
    openStock(local, "components");
    snap("stock-components-empty");

    // Set only now, after the local views, so that the failure falls on the list that the overview
    // reads next.
    workshop.once(lotList, ServerAnswer::error(500, "Databasen är låst."));
    openStock("overview");
    snap("stock-error");
}

} // namespace

} // namespace dizur
