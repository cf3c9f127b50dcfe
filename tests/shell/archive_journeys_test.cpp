/*
 * Journeys through the export of the stock screen, against the workshop that launchOnline() signs
 * in to: one export succeeds, the other is made to fail near its end. Both answer the folder
 * picker in advance with the sandbox's documents folder, then compare what the screen says with
 * what that folder holds.
 */
#include "app_test.h"
#include "core/disk_steps.h"
#include "core/files.h"
#include "core/lists.h"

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
    // The index is expected to sort last in the folder, so constLast() is the file that the screen
    // has to name.
    see(containing("Indexfil: " + listFolder(sandbox.folders.documents()).constLast().path));
    click("Stäng");

    click(containing("Importera"));
    see("Läs samlad JSON-fil");
}

TEST_F(ArchiveJourneys, TourOfAnExportThatCannotTakeItsFilesBackAndSaysWhichStayed)
{
    launchOnline();
    click("Lagerhantering");
    const QString folder = sandbox.folders.documents();
    const auto isPart = [folder](const QString& path) {
        return isSamePath(parentPath(path), folder) && path.endsWith(".zip");
    };
    // When the rename of the index fails, the zip parts are already in the folder, so the export
    // has to take them back, and the refused removal leaves them there.
    const DiskObserver disk([isPart](DiskStep step, const QString& path) {
        if (step == DiskStep::Rename && path.endsWith("_INDEX.json"))
            throw Error("Disken är full");
        // Another program, such as a virus scanner, holds the parts that have just arrived.
        if (step == DiskStep::Remove && isPart(path))
            throw Error::fileSystem("Filen kunde inte tas bort: filen används av ett annat program", path);
    });
    sandbox.pickers.willPick(folder);
    click(containing("Exportera"));
    click("Med alla fält");
    see(containing("Exception: Disken är full\n\nExporten kunde inte ta bort allt som den hade skrivit:\n"));
    const QStringList parts = filtered(mapped(listFolder(folder), &FolderEntry::path), isPart);
    // With no part left, the loop below would check nothing and still pass.
    ASSERT_FALSE(parts.isEmpty());
    for (const QString& part : parts)
        see(containing("Filen kunde inte tas bort: filen används av ett annat program (" + part + ")\n"));
    see(containing("\n\nTa bort det för hand. Lagret ändrades inte."));
    // Every part is tried, and what is not held goes: the staging folder too.
    const auto isStaged = [](const FolderEntry& entry) { return entry.name.startsWith(u'.'); };
    EXPECT_FALSE(std::ranges::any_of(listFolder(folder), isStaged));
    snap("stock-export-left-behind");
    click("OK");
}

} // namespace dizur
