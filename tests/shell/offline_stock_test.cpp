#include "app_test.h"

#include "sample/sample_stock.h"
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
    see("17\n(preliminärt, −1 / +0)");

    const QString sourceFile = sandbox.path("lager.md");
    sandbox.pickers.willPick(sourceFile);
    click("Exportera lagerkopia till ChatGPT");
    see("Lagerfil sparad: " + sourceFile);
    EXPECT_TRUE(readFile(sourceFile).contains("| EL25-471 | Elkon | Kondensator | 18 | -1 | +0 | 17 |"));

    workshop.start();
    for (int check = 0; check < 2; ++check) {
        settle();
        sandbox.clock.advance(10s);
    }
    settle();
    EXPECT_EQ(sample::lot(workshop, 5)["quantity"], 17);
    EXPECT_EQ(workshop.count("POST /api/offline-inventory/withdrawal"), 1);
    EXPECT_EQ(await(cache.read())->rows(StockSection::Components).at(4)["quantity"], 17);
}

} // namespace dizur
