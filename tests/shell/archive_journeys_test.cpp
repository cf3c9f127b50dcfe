#include "app_test.h"

namespace dizur {

using ArchiveJourneys = AppTest;

TEST_F(ArchiveJourneys, TheStockScreenExportsTheArchiveAndOpensTheImport)
{
    // The sample pictures are PNG, which an archive refuses.
    for (const char* table : {"lot_images", "tool_images", "consumable_images", "material_images"})
        workshop.table(table).rows.clear();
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
