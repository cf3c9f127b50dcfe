/*
 * Walks through the printing screens as a user would and takes a named picture at each stop. The
 * steps of a test build on each other: a click relies on the section or card that an earlier one
 * opened.
 */
#include "printing_test.h"

namespace dizur {

using PrintingTour = PrintingTest;

TEST_F(PrintingTour, ListImportAndLibrary)
{
    show<ThreeDProjectsScreen>(settings);
    see("Klädhängare");
    snap("3d-projects");
    click("Importera ZIP");
    // The file is chosen beforehand, because the click that opens the picker takes its answer at
    // once.
    sandbox.pickers.willPick(sandbox.makeFile("kabelhallare.zip", "PK"));
    finishWith("Välj ZIP-fil");
    snap("3d-import");

    show<ThreeDModelLibraryScreen>(settings);
    click("Batterilucka till radio");
    click("Lucka");
    snap("3d-library");
    click("Välj delbild");
    snap("3d-part-picture");
}

TEST_F(PrintingTour, Project)
{
    // The references below point to this row as result 1, so it has to be in its table before the
    // screen is opened.
    workshop.table("3d_results").add(R"({"project_id": 1, "title": "Lucka i PETG", "mechanical_status": "fardigstalld",
        "summary": "Sitter fast och går att öppna med en hand."})"_json);
    workshop.table("3d_references").add(R"({"result_id": 1, "kind": "print", "source_id": 2})"_json);
    workshop.table("3d_references").add(R"({"result_id": 1, "kind": "photo", "source_id": 7})"_json);
    openProject("Översikt & journal");
    snap("3d-journal");
    click("Slutresultat");
    snap("3d-final-results");
    click("Bildgalleri");
    snap("3d-gallery");
    // Settles first, so that the enlarged picture has been fetched when it is snapped.
    finishWith("Klicka för att förstora bilden");
    snap("3d-enlarged");
    click("Stäng bild");
    click("Utskrifter");
    snap("3d-prints");
    click("Korrigera uttag");
    snap("3d-filament");
    click("Avbryt");
    click("Delar & CAD");
    snap("3d-parts");
    click("Lucka");
    click("Revision v2");
    click("Bilder");
    click("Utskriftsfiler");
    snap("3d-revision");
    click("Utskriftsförsök");
    snap("3d-new-print");
}

} // namespace dizur
