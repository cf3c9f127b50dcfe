/*
 * Drives the search screen the way a user does, by the Swedish texts on it, against a sample
 * server that counts its requests. The shared fixture records what the screen asks to open or
 * embed, so a test reads the destination instead of a real next screen. Prepared answers must be
 * in place before the step that sends the request, and settle comes before a count so that late
 * requests are included. The overview test works on the local store instead.
 */
#include "stock_screen_test.h"

#include "screens/stock/global_search_screen.h"
#include "services/local/workshop_store.h"
#include "widgets/kit/panel.h"
#include "widgets/stock/stock_thumbnail.h"

namespace dizur {

namespace {

using GlobalSearchTest = StockScreenTest;

TEST_F(GlobalSearchTest, EachKindOpensItsOwnScreenAndIsSearchedAnewAfterwards)
{
    show<GlobalSearchScreen>(online, "multimeter");
    click("Multimeter");
    EXPECT_EQ(destinations.opened<to::Register>().section, "tools");
    EXPECT_EQ(destinations.opened<to::Register>().query, "Multimeter");
    settle();

    type("Sök i hela Dizur", "köksradio");
    click("Köksradio utan ljud");
    EXPECT_EQ(destinations.opened<to::Project>().project["id"], 3);
    settle();

    // The lot is named 100 nF, so the search has to match by value across units: 0,1 µF × 1000 =
    // 100 nF.
    type("Sök i hela Dizur", "0,1 µF");
    // Renamed after the hits were shown. The old name can still be clicked, and the new one can
    // appear only through a fresh search.
    workshop.table("lots").update(4, R"({"name": "Avkoppling"})"_json);
    click("Keramisk kondensator 100 nF");
    EXPECT_EQ(destinations.opened<to::Lot>().lot["id"], 4);
    see("Avkoppling");
}

TEST_F(GlobalSearchTest, AKindBringsItsOwnChoicesAndItsOwnIdeaOfLowStock)
{
    show<GlobalSearchScreen>(online);
    select("Alla kategorier", "IC");
    see("2 träffar");
    select("Alla områden", "Förbrukning");
    // The choice "IC" belonged to the former area. Left in place, it would narrow the new area's
    // hits unseen.
    EXPECT_EQ(valueOf("Alla kategorier"), "Alla kategorier");
    select("Lager: alla", "Lågt saldo");
    see("1 träffar");
    see("Isopropanol");
    click("Rensa");
    see("Motstånd 220 Ω");
}

TEST_F(GlobalSearchTest, TellsAFailingServerFromAMissingOne)
{
    workshop.once(lotList, ServerAnswer::error(500, "Databasen är låst."));
    show<GlobalSearchScreen>(online, "relä");
    see("Exception: Databasen är låst.");

    workshop.stop();
    click("Uppdatera");
    see("Sök i lagret · offline");
    // std::get throws if something else was embedded, so this also checks that the offline browser
    // took over.
    const auto browser = std::get<part::OfflineStock>(destinations.embedded.at(0));
    EXPECT_EQ(browser.query, "relä");
    workshop.start();
    await(browser.onRetryOnline());
    see("Relä 12 V växlande");
}

// A project whose images cannot be read is found as any other, simply without its cover; nothing more is said or
// read for it.
TEST_F(GlobalSearchTest, TourOfAProjectCoverThatCouldNotBeReadWhichIsSimplyLeftOut)
{
    const QString images = u"GET /api/projects/*/images"_s;
    workshop.once(images, ServerAnswer::error(503, "Bildtjänsten startar om"));
    show<GlobalSearchScreen>(online, "köksradio");
    see("Köksradio utan ljud");
    settle();
    EXPECT_FALSE(shows(containing("Bildtjänsten startar om")));
    snap("global-search-cover-missing");

    // Taken after settling, so the failed read is included and an equal count later means no
    // second attempt.
    const qsizetype projects = workshop.count(images);
    shellFindsServerBack();
    settle();
    EXPECT_EQ(workshop.count(images), projects);
    see("Köksradio utan ljud");
}

// The picture size has a card of its own, the registers' one, between the filters and the hit count.
TEST_F(GlobalSearchTest, ThePictureSizeIsACardBetweenTheFiltersAndTheHitCount)
{
    show<GlobalSearchScreen>(online, "lö");
    const auto area = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
    };
    const Panel* sizes = ancestorOf<Panel>(see("Bildstorlek"));
    ASSERT_TRUE(sizes);
    const QWidget* filters = see("Rensa");
    const QWidget* count = see(containing(" träffar"));
    EXPECT_FALSE(sizes->isAncestorOf(filters) || sizes->isAncestorOf(count));
    // QRect::bottom() is the last row inside, so a card ending at row 99 may be followed by one
    // starting at 100.
    EXPECT_LT(area(filters).bottom(), area(sizes).top());
    EXPECT_LT(area(sizes).bottom(), area(count).top());
    click("Stor");
    EXPECT_EQ(StockImageSizePreference::size(), StockImageSize::Large);
}

TEST_F(GlobalSearchTest, TheOverviewShowsSevenHitsAndOffersTheRest)
{
    // Eight lots are one more than the overview lists, which makes it both cut the list and offer
    // the rest.
    for (int lot = 1; lot <= 8; ++lot)
        await(WorkshopStore::of(local)->addInventory(LotFields::of(Json::object({{"name", "Säkring"}})), lot));
    openStock(local, "overview");
    type("Komponent, verktyg, material, plats eller projekt…", "säkr");
    see("8 träffar");
    EXPECT_EQ(count("Komponent"), 7);
    click("Visa alla 8 träffar");
    see("Alla områden");
    EXPECT_EQ(valueOf("Sök i hela Dizur"), "säkr");
}

TEST_F(GlobalSearchTest, Tour)
{
    show<GlobalSearchScreen>(online, "lö");
    see("Lödstation");
    snap("global-search");
    type("Sök i hela Dizur", "xyzzy");
    see("Inga poster matchar sökningen.");
    snap("global-search-empty");
}

} // namespace

} // namespace dizur
