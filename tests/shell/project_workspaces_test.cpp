/*
 * Opens a project's board pages through the whole shell, first against the sample server and then
 * on a local profile. Both tests put their board in storage and steer by the texts on screen. The
 * second also compares where the photo lies before and after each change of mode.
 */
#include "app_test.h"

#include "core/text.h"
#include "pcb/stored_boards.h"
#include "services/pcb/pcb_repository.h"
#include "widgets/pcb/photo_canvas.h"

namespace dizur {

TEST_F(AppTest, TourOfAProjectsBoardsAndMeasurementPlans)
{
    const PcbBoard board = PcbBoard::create(newUuid(), "Nätkort", nowLocal());
    // Stored ahead of the launch, so that the project page finds the board when it first reads.
    writeFile(PcbRepository(1).boardsPath(), Json::array({board.json()}).toUtf8());
    launchOnline();
    click("Fäll in menyn");
    click("Projekt");
    click("Förstärkare med brum");
    click("Kretskort & schema");
    see("Nätkort");
    see(containing("Automatisk PCB-synk på."));

    click("Mätplaner");
    see("Rippel över C12");
    see("Nätkort");
    snap("project-diagnostics");
    select("Planerad", "Klar");
    see("Mätsteget är nu klar.");
    click(beside("Ny session", "Synkronisera nu"));
    see("Synkronisering klar: 1 uppladdade, 0 hämtade, 0 uppdaterade, 0 oförändrade, 0 konflikter.");
}

TEST_F(AppTest, TourOfALocalBoardWhosePhotoStaysWhereTheUserAims)
{
    openLocalProjectBoards(withPoint(photographedBoard("Huvudkort"), "GND"));
    EXPECT_FALSE(shows(containing("Offline: kretskort sparas lokalt.")));
    EXPECT_FALSE(shows("Synkronisera nu"));
    snap("pcb-local-workspace");

    click("Huvudkort");
    // Settling first lets a pending layout finish. Window coordinates also reveal a shift caused
    // by something above the photo.
    const auto photoRect = [this] {
        settle();
        const auto* photo = widget<PhotoCanvas>();
        return QRect(photo->mapTo(photo->window(), QPoint()), photo->size());
    };
    for (const int width : {1280, 700}) {
        rootWidget().resize(width, 800);
        const QRect before = photoRect();
        EXPECT_GT(before.height(), width == 1280 ? 400 : 300) << width;
        click("Punktläge");
        see(containing("Punktläge: klicka på en befintlig punkt"));
        // A hint that pushed the photo aside would put the user's next click on another spot of
        // the board.
        EXPECT_EQ(photoRect(), before) << width;
        click("Mätläge");
        see(containing("(0/2 valda)"));
        EXPECT_EQ(photoRect(), before) << width;
        // The second press leaves the mode, and the photo must not jump as the hint goes either.
        click("Mätläge");
        seeGone(containing("(0/2 valda)"));
        EXPECT_EQ(photoRect(), before) << width;
    }
    rootWidget().resize(1280, 800);
    click("Punktläge");
    snap("pcb-point-mode");
}

} // namespace dizur
