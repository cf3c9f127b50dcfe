/*
 * Measures how the BOM screen copes with a list of 500 lines against 20,000 and 200,000 lots. Each
 * test brings in the same generated list through the file picker, which must be told the file
 * before the import button is clicked. The measured steps include settling or draining events, so
 * that work put off until after the click is counted too. The last test is one long walk, where
 * saving, reserving and releasing each build on the step before.
 */
#include "budget.h"
#include "driver/ui_test.h"
#include "large_local_stock.h"
#include "large_stock.h"
#include "sample/sample_workshop.h"
#include "screens/bom/bom_screen.h"

namespace dizur {
namespace {

/// Exact lines, and vague ones that thousands of lots fit. The first has only candidates.
QString longList()
{
    QStringList lines{"3 x kondensator"};
    for (int line = 1; line < 500; ++line) {
        const QStringList kinds{"10 kΩ motstånd 0805", "100 nF kondensator 50 V", "MPN: XQ" + intText(line * 7) + "B",
            "transistor", "470 Ω"};
        lines.append(intText(line % 20 + 1) + " x " + kinds[line % kinds.size()]);
    }
    return lines.join('\n');
}

using BomBench = UiTest;

TEST_F(BomBench, FiveHundredLinesAgainstTwentyThousandLots)
{
    SampleWorkshop workshop;
    workshop.on("GET /api/workshops/*/inventory", Json::arrayOf(LargeStock(20'000).lots));
    show<BomScreen>(workshop.signIn());
    sandbox.pickers.willPick(sandbox.makeFile("list.txt", longList().toUtf8()));
    click("Importera TXT / CSV / TSV");
    see("500 BOM-rader");
    settle();

    const auto check = [&] {
        click("Kontrollera mot lagret");
        settle();
        drainEvents();
    };
    budget("check and paint", millisecondsOf(check, 3), 1000);
    budget("longest stall in the check", longestStallOf(check), 25);

    const auto confirm = [&] {
        click("Använd denna");
        drainEvents();
    };
    budget("confirm a candidate", millisecondsOf(confirm, 5), 50);
    see(containing("bekräftad manuellt"));
}

/// A stock of 200,000 lots, read when the screen opens and read again with its list checked.
TEST_F(BomBench, TwoHundredThousandLotsStayWithinAFrame)
{
    SampleWorkshop workshop;
    const QString stock = u"GET /api/workshops/*/inventory"_s;
    workshop.on(stock, Json::arrayOf(LargeStock(200'000).lots));
    // The answer is held back until the screen has opened and asked for it. The release inside the
    // measurement then starts the reading, so building the screen is not counted.
    workshop.hold(stock);
    show<BomScreen>(workshop.signIn());
    workshop.waitFor(stock);
    budget("Longest stall while 200,000 lots are read", longestStallOf([&] { workshop.release(), settle(); }), 16);

    sandbox.pickers.willPick(sandbox.makeFile("list.txt", longList().toUtf8()));
    click("Importera TXT / CSV / TSV");
    see("500 BOM-rader");
    click("Kontrollera mot lagret");
    settle();
    const auto readAgain = [&] {
        click("Uppdatera lager");
        settle();
    };
    budget("Longest stall while they are read again", longestStallOf(readAgain), 16);
    workshop.forgetRequests();
}

/// The presses that work the allocation out again, over 200,000 lots and 500 lines, in both storage modes.
TEST_F(BomBench, ItsPressesOverTwoHundredThousandLotsStayWithinAFrame)
{
    const LargeStock stock(200'000);
    SampleWorkshop workshop;
    workshop.on("GET /api/workshops/*/inventory", Json::arrayOf(stock.lots));
    // The same lots go to the server and into the local file, so the figures of the two storage
    // modes can be compared.
    fillLocalFile(stock);
    const auto checkLongList = [&](AppSettings settings) {
        show<BomScreen>(settings);
        settle();
        sandbox.pickers.willPick(sandbox.makeFile("list.txt", longList().toUtf8()));
        click("Importera TXT / CSV / TSV");
        see("500 BOM-rader");
        click("Kontrollera mot lagret");
        settle();
    };
    // Needs a line that still offers a candidate. In server mode it runs both before and after the
    // BOM is saved, so the list must leave something to confirm for the second time.
    const auto confirm = [&] {
        click(nth(0, "Använd denna"));
        see(containing("bekräftad manuellt"));
        settle();
    };

    checkLongList({StorageMode::Local, {}, {}, {}, {}, "member", {}});
    budget("Longest stall of a confirmation, local", longestStallOf(confirm), 16);

    checkLongList(workshop.signIn());
    budget("Longest stall of a confirmation", longestStallOf(confirm), 16);
    click("Spara BOM");
    type("Namn", "Lång");
    click("Spara");
    // Waiting for the new title makes sure that the reservation and the confirmation below are
    // measured on the saved BOM.
    see("BOM · Lång");
    settle();
    const auto reserve = [&] {
        click("Reservera säkra träffar");
        see(containing("reserverade"));
        settle();
    };
    budget("Longest stall of a reservation", longestStallOf(reserve), 16);
    budget("Longest stall of a confirmation in a saved BOM", longestStallOf(confirm), 16);
    // There is something to release only after reserve has run. The button itself goes away when
    // the release is through, so its absence marks the end.
    const auto release = [&] {
        click("Släpp reservationer");
        seeGone("Släpp reservationer");
        settle();
    };
    budget("Longest stall of a release", longestStallOf(release), 16);
    workshop.forgetRequests();
}

} // namespace
} // namespace dizur
