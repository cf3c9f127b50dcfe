#include "app_test.h"

namespace dizur {

using ArchiveJourneys = AppTest;

TEST_F(ArchiveJourneys, TheStockScreenExportsTheArchiveAndOpensTheImport)
{
    launchOnline();
    click("Lagerhantering");
    sandbox.pickers.willPick(sandbox.folders.documents());
    click(containing("Exportera"));
    click("Med alla fält");
    see("Komplett lagerarkiv – alla delar sparade");
    see(containing("Indexfil: " + listFolder(sandbox.folders.documents()).constLast().path));
    click("Stäng");

    click(containing("Importera"));
    see("Läs samlad JSON-fil");
}

} // namespace dizur
