/*
 * Works on the stored copy of the stock while the server is stopped or its certificate is refused,
 * and follows what happens when the server returns. A copy is prepared while the server can still
 * be reached; withdrawals then go into a queue, are shown as a forecast and are booked after a
 * successful server check. The tests move the sandbox clock by 10 s to make that check run. They
 * also cover a half-filled withdrawal, which must hold back the switch to the live page.
 */
#include "app_test.h"

#include "sample/sample_stock.h"
#include "services/api/server_reachability.h"
#include "services/offline/offline_inventory_sync.h"

namespace dizur {

using OfflineStockRoutes = AppTest;

TEST_F(OfflineStockRoutes, AWithdrawalMadeWithoutTheServerIsForecastAndThenBookedAfterTheNextHealthyCheck)
{
    const AppSettings settings = workshop.signIn();
    const OfflineInventoryCache cache(settings);
    cache.setEnabled(true);
    await(cache.prepare(ApiService(settings), allStockSections()));
    workshop.stop();
    launch();
    type("Sök i lagret", "470 µF");
    see("1 träff");
    click("Registrera uttag offline");
    click("Registrera i offlinekö");
    // 18 in stock, one out and none in: 18 - 1 + 0 = 17. The export below must show the same four
    // numbers in its row.
    see("17\n(preliminärt, −1 / +0)");

    const QString sourceFile = sandbox.path("lager.md");
    sandbox.pickers.willPick(sourceFile);
    click("Exportera lagerkopia till ChatGPT");
    see("Lagerfil sparad: " + sourceFile);
    EXPECT_TRUE(readFile(sourceFile).contains("| EL25-471 | Elkon | Kondensator | 18 | -1 | +0 | 17 |"));

    workshop.start();
    // The booking follows a healthy check and takes requests of its own. Settling before each
    // advance lets earlier work finish before the next check falls due.
    for (int check = 0; check < 2; ++check) {
        settle();
        sandbox.clock.advance(10s);
    }
    settle();
    EXPECT_EQ(sample::lot(workshop, 5)["quantity"], 17);
    // Two checks have run, but the withdrawal must have been sent once; sending it again would
    // take a second piece from the stock.
    EXPECT_EQ(workshop.count("POST /api/offline-inventory/withdrawal"), 1);
    // Row 4 counts from zero and is the fifth lot. The copy must hold the booked 17 as its own
    // quantity and no longer the old 18.
    EXPECT_EQ(await(cache.read())->rows(StockSection::Components).at(4)["quantity"], 17);
}

TEST_F(OfflineStockRoutes, TheStockLeavesItsCopyOnceTheShellFindsTheServerBackAndHasBookedTheQueue)
{
    downloadStockCopy();
    workshop.stop();
    launch();
    see("Offline");
    type("Sök i lagret", "470 µF");
    click("Registrera uttag offline");
    click("Registrera i offlinekö");
    see("17\n(preliminärt, −1 / +0)");

    workshop.start();
    sandbox.clock.advance(10s);
    see("Lageröversikt");
    seeGone("OFFLINE – lagerkopia, uttag och påfyllning");
    seeGone(containing("preliminärt"));
    EXPECT_EQ(workshop.count("POST /api/offline-inventory/withdrawal"), 1);
    // The list that is shown was read after the booking.
    QStringList order;
    // The query is cut off so that the entries can be compared by verb and path alone.
    for (const ServerRequest& request : workshop.requests())
        order.append(request.verb + u' ' + request.target.section(u'?', 0, 0));
    // Compares the booking with the last reading of the stock. A missing booking would give index
    // -1 and pass here, so the count above has to rule that out.
    EXPECT_LT(order.indexOf("POST /api/offline-inventory/withdrawal"),
        order.lastIndexOf("GET /api/workshops/" + intText(SampleWorkshop::ownerId) + "/inventory"));
}

TEST_F(OfflineStockRoutes, TheCopyWaitsForTheServerWhileAWithdrawalIsBeingFilledInOnIt)
{
    const QString banner = u"OFFLINE – lagerkopia, uttag och påfyllning"_s;
    const QString purpose = u"Syfte / byggprojekt (valfritt)"_s;
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    // The two pages reach the copy differently: the stock page is opened with the server already
    // stopped, while the search loses it after an online start.
    const std::vector<Case> cases = {
        {"the stock",
            [&] {
                workshop.stop();
                launch();
                type("Sök i lagret", "470 µF");
            }},
        {"the search",
            [&] {
                launch();
                see("Lageröversikt");
                workshop.stop();
                type("Komponent, verktyg, material, plats eller projekt…", "470 µF");
                press(Qt::Key_Return);
                see("Sök i lagret · offline");
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again in each round, because the previous one has used the copy and left the app
        // online.
        downloadStockCopy();
        c.open();
        click("Registrera uttag offline");
        type(purpose, "Köksradion");

        // The server's return would rebuild the page, and the dialog with it.
        const int returns = serverReturns();
        workshop.start();
        sandbox.clock.advance(10s);
        // Without this wait the field could be checked before the shell has noticed the server,
        // and the test would pass without having tried anything.
        waitUntil([&] { return serverReturns() > returns; });
        settle();
        EXPECT_EQ(valueOf(purpose), "Köksradion");

        press(Qt::Key_Escape);
        // Escape on a dialog with text in it asks first. Once the text is dropped nothing holds
        // the copy, and the live page may take over.
        click("Kasta");
        seeGone(banner);
        seeGone("Sök i lagret · offline");
        // The withdrawal was filled in but not registered, so the server's return must not book
        // it.
        EXPECT_EQ(workshop.count("POST /api/offline-inventory/withdrawal"), 0);
    }
}

TEST_F(OfflineStockRoutes, ACopyShownForARefusedCertificateSaysSoAndTheHeaderFollowsWhatTheRequestsMet)
{
    workshop.serveTls(TestCertificate::Trusted);
    launchOnline();
    click("Komponenter");
    see("ONLINE – aktuellt serverlager");

    // A failed request says at once what the check would say only later.
    workshop.stop();
    click("Uppdatera");
    see("Offline");
    workshop.start();
    // The clock has not been moved, so it is this request's success that brings the header back to
    // "Online".
    click("Uppdatera");
    see("Online");

    workshop.stop();
    // The server is stopped while its certificate is changed and then started again, so new
    // connections meet the self-signed one.
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    for (const char* section : {"Verktyg", "Översikt"}) {
        click(section);
        see("Osäker anslutning stoppad");
        // On the page, and in the sidebar's status.
        EXPECT_EQ(count(containing("Den här datorn litar inte på certifikatet från servern 127.0.0.1.")), 2);
        // The server does answer, but its certificate is refused. Calling it offline would send
        // the user looking for the wrong cause.
        EXPECT_FALSE(shows("Servern är offline"));
        see("Offline");
    }
}

TEST_F(OfflineStockRoutes, Tour)
{
    const AppSettings settings = workshop.signIn();
    const Json lot = sample::lot(workshop, 5);
    // Built from the lot itself, so that both references below describe the same part as the stock
    // list does.
    const Json identity = Json::object({{"owner_id", workshop.user["id"]}, {"section", "components"}, {"item_id", 5},
        {"component_id", lot["component_id"]}, {"source_name", lot["name"]},
        {"source_part_number", lot["part_number"]}});
    workshop.table("references")
        .add(R"({"section": "components", "item_id": 5, "kind": "specification",
        "identity_changed": false, "reference": {"label": "Rippelström", "value": 1.2, "unit": "A",
        "conditions": "100 kHz, 105 °C", "evidence": {"match": "exact", "checked_at": "2025-03-01"}}})"_json.with(
            "identity", identity));
    workshop.table("references")
        .add(R"({"section": "components", "item_id": 5, "kind": "purchase_link",
        "identity_changed": false, "source": {"favorite": true}, "reference": {"supplier": "Elkon",
        "manufacturer_part_number": "EL25-471", "supplier_part_number": "471-25", "evidence": {"match": "family"}}})"_json
                .with("identity", identity));
    // The references are in place before the copy is prepared, since the offline pages can show
    // just what was copied.
    const OfflineInventoryCache cache(settings);
    cache.setEnabled(true);
    await(cache.prepare(ApiService(settings), allStockSections()));
    workshop.stop();
    launch();
    click("Fäll in menyn");
    click("Lagerplatser");
    see(containing("Typ: "));
    snap("offline-locations");

    click("Komponenter");
    click("Sök & filter");
    snap("offline-filters");
    type("Sök i lagret", "470 µF");
    see("1 träff");
    click(containing("Kondensator"));
    click("Tekniskt referensbibliotek – offline");
    click(containing("471-25"));
    snap("offline-lot");
}

TEST_F(OfflineStockRoutes, CertificateTour)
{
    workshop.serveTls(TestCertificate::Trusted);
    // The copy has to be downloaded while the certificate is still trusted. It is kept in a
    // variable because the tour switches it off later.
    const OfflineInventoryCache cache = downloadStockCopy();
    workshop.stop();
    workshop.serveTls(TestCertificate::SelfSigned);
    workshop.start();
    launch();
    click("Fäll in menyn");
    see("OFFLINE – lagerkopia, uttag och påfyllning");
    see("Den här datorn litar inte på certifikatet från servern 127.0.0.1. Installera verkstadens eget certifikat på datorn.");
    snap("offline-certificate-refused");

    // Without a copy to fall back on, the stock page shows the notice about the stopped connection
    // instead.
    cache.setEnabled(false);
    click("Fäll ut menyn");
    click("Lagerhantering");
    click("Fäll in menyn");
    see("Osäker anslutning stoppad");
    snap("offline-certificate-refused-notice");

    click("Fäll ut menyn");
    click("Projekt");
    click("Aktiva projekt");
    click("Fäll in menyn");
    see(containing("Ingen projektlista finns lokalt."));
    snap("projects-certificate-refused");
}

} // namespace dizur
