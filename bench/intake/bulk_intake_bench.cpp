/*
 * Measures how 120 rows get into a local stock of 20,000 lots: once through the screen, from
 * pasted text to the saved list, and once through IntakeSaver, onto balances that exist already.
 * In both, saving stops at a question, and the clock starts only when that question has been put,
 * so the time is that of the saving itself.
 */
#include "driver/ui_test.h"
#include "large_local_stock.h"
#include "screens/intake/bulk_inventory_screen.h"
#include "services/account/settings_service.h"
#include "services/local/local_store.h"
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
    // The task is moved out of saved, so this may run only once.
    const auto save = [&] {
        click("Spara");
        EXPECT_EQ(await(std::move(saved)), true);
    };
    budget("Saving 120 rows locally", millisecondsOf(save), 1000);
}

TEST_F(UiTest, AFullListOntoTheBalancesOfALargeLocalStock)
{
    SettingsService::saveLocal("Hemma", "p1");
    fillLocalFile(LargeStock(20'000));
    const LocalStore store;
    JsonList rows;
    // Each row is the JSON of a lot just added to the store, so each has a lot there that it
    // duplicates.
    for (int row = 1; row <= 120; ++row) {
        const QString name = "XQ" + intText(row);
        const LotFields fields{.name = name, .partNumber = name, .category = "IC", .manufacturer = "Exempel AB"};
        rows.append(await(store.addInventory(fields, 5)).json());
    }
    // The order matters: duplicates can be marked only once the draft has both stock and rows, and
    // the action applies to what was marked.
    IntakeDraft draft(false);
    draft.setStock(await(store.listInventory()));
    draft.setRows(rows);
    draft.markDuplicates(true);
    ASSERT_TRUE(draft.applyDuplicateAction(DuplicateAction::AddBalance));

    QString status;
    IntakeSaver saver(host(), SettingsService::load(), draft, status);
    Completer<bool> answer;
    // Stands in for the question to the user: it notes that it was asked and returns a task that
    // stays open until answer is completed. Saving is thus held at that point until the clock
    // runs.
    auto saved = saver.saveAll([&](const QString&) { return status = "asked", answer.wait(); });
    waitUntil([&] { return status == "asked"; });
    const auto save = [&] {
        answer.complete(true);
        EXPECT_TRUE(await(std::move(saved)));
    };
    budget("Adding 120 rows to local balances", millisecondsOf(save), 1000);
}

} // namespace dizur
