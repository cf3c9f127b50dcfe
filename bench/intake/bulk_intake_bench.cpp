#include "driver/ui_test.h"
#include "large_local_stock.h"
#include "screens/intake/bulk_inventory_screen.h"
#include "services/account/settings_service.h"
#include "typing.h"
#include "widgets/kit/scrolling.h"

namespace dizur {

TEST_F(UiTest, AFullListIntoALargeLocalStock)
{
    SettingsService::saveLocal("Hemma", "p1");
    SettingsService::saveLastInventoryLocation(40);
    fillLocalFile(LargeStock(20'000));
    QStringList lines;
    for (int line = 1; line <= 120; ++line)
        lines.append("10 x " + intText(line) + " nF keramisk 0805 50 V");
    auto saved = host().open<BulkInventoryScreen>(SettingsService::load());
    click("Klistra in lista");
    type(containing("Exempel:"), lines.join('\n'));

    const auto paste = [&] {
        click("Tolka");
        see("2. Granska 120 rader");
        drainEvents();
    };
    budget("120 pasted rows, painted", millisecondsOf(paste), 300);

    // Only a complete identity is searched for.
    click(nth(0, "Visa fler uppgifter"));
    type("Tillverkare", "Exempel AB");
    type("Artikelnummer / MPN", "XQ7B");
    budget("A key press in a row's name", keyPressTime(*this, nth(0, "Namn")), 16);
    budget("A scrolled frame of rows", scrolledFrameTime(widget<Scroller>()), 16);

    click("Spara markerade");
    see("Spara inventeringen?");
    const auto save = [&] {
        click("Spara");
        EXPECT_EQ(await(std::move(saved)), true);
    };
    budget("Saving 120 rows locally", millisecondsOf(save), 1000);
}

} // namespace dizur
