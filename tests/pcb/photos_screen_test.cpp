/*
 * Drives the board workspace as a user does, by clicking, typing and reading its Swedish labels,
 * and compares what was stored with what was given. File pickers are primed before the click that
 * opens them, and the fake camera takes its scene, names and failures from the test. In the form
 * for a new board, photos stay pending until "Spara kretskort" writes the board, so several tests
 * look at the form and the stored list on both sides of that click.
 */
#include "platform/images.h"
#include "services/api/server_reachability.h"
#include "support/fake_camera.h"
#include "workspace_fixture.h"

#include <QFile>

namespace dizur {

namespace {

QImage boardOnTable()
{
    QImage scene(640, 480, QImage::Format_RGB32);
    scene.fill(QColor(225, 222, 215));
    // The temporary painter ends with this statement, so the scene is finished before it is
    // returned. Table shows on all four sides of the 380 x 280 board.
    QPainter(&scene).drawImage(QRect(90, 100, 380, 280), decodeImage(samplePicture(0)));
    return scene;
}

} // namespace

TEST_F(PcbScreen, TourOfPhotographingBothSidesWithThePedal)
{
    FakeCameras cameras;
    cameras.scene = boardOnTable();
    cameras.names.append("Mikroskop");
    showWorkspace();
    click("Lägg till kretskort");
    click("Öppna kamera");
    see("Fotografera ovansida (1/2)");
    // Settling matters before a check that something is absent: made too early, it would pass
    // before the text had a chance to appear.
    settle();
    EXPECT_FALSE(shows("Fotomall"));
    press(Qt::Key_F9);
    click("Ta om");
    EXPECT_FALSE(fileExists(cameras.pictures.at(0)));
    // F10 takes a picture just as F9 did. During review F9 accepts instead, so one key can do both
    // steps.
    press(Qt::Key_F10);
    see("Godkänn · F9");
    snap("pcb-camera-review");
    press(Qt::Key_F9);

    see("Fotografera undersida (2/2)");
    see("32%");
    click("Kontur");
    click("Finjustera mall");
    settle();
    EXPECT_FALSE(shows(containing("Ingen tydlig kontur")));
    snap("pcb-camera-guide");
    select("Kamera", "Mikroskop");
    click("Ta bild · F9");
    click("Godkänn · F9");
    click("Spara kretskort");
    see("Alla kretskort");
    EXPECT_EQ(stored().photoSize(PcbSide::Back), QSizeF(640, 480));
    // The camera picked in the list must be the one opened, and none may still be open once the
    // board is saved.
    EXPECT_EQ(cameras.openings.last(), (FakeCameras::Opening{"Mikroskop", CameraResolution::High, CameraSound::Off}));
    EXPECT_EQ(cameras.openCount(), 0);
}

// The photos are copied while the form is open: one that cannot be is said there, and the rest stays as filled in.
TEST_F(PcbScreen, TourOfAPhotoThatCannotBeStoredWhichIsSaidInTheFormThatKeepsTheRest)
{
    showWorkspace();
    click("Lägg till kretskort");
    const QString back = sandbox.makeFile("b.png", samplePicture(1));
    sandbox.pickers.willPickAll({sandbox.makeFile("a.png", samplePicture(0)), back});
    click("Importera bilder");
    type("Kretskortets namn", "Styrkort");
    // The file is removed only after the form shows it as chosen, so that saving fails and not the
    // import.
    see(beside("Undersida", "Byt bild"));
    // As when the card that held it has been taken out.
    QFile::remove(back);
    click("Spara kretskort");
    see(containing("Kunde inte skapa kretskort: "));
    EXPECT_EQ(valueOf("Kretskortets namn"), "Styrkort");
    EXPECT_TRUE(storedBoards().isEmpty());
    snap("pcb-new-board-refused");

    sandbox.pickers.willPick(sandbox.makeFile("c.png", samplePicture(2)));
    // nth counts from 0, so this is the button of the back. Replacing the front would leave the
    // missing b.png in place, and the next save would fail too.
    click(nth(1, "Byt bild"));
    seeGone(containing("Kunde inte skapa kretskort"));
    click("Spara kretskort");
    see("Alla kretskort");
    const PcbBoard board = stored();
    EXPECT_EQ(board.name(), "Styrkort");
    for (const PcbSide side : {PcbSide::Front, PcbSide::Back})
        EXPECT_TRUE(board.photo(side) && fileExists(*board.photo(side)));
}

TEST_F(PcbScreen, ACameraThatFailsSaysSoAndKeepsTheAcceptedSide)
{
    FakeCameras cameras;
    showWorkspace();
    click("Lägg till kretskort");
    // Without a live image the picture button must have no effect: "Avsluta" still closes the
    // camera right after it, and the form is ready for the next attempt.
    const auto tryCamera = [&](const char* message) {
        click("Öppna kamera");
        see(message);
        see("Ingen kamerabild");
        click("Ta bild · F9");
        click("Avsluta");
    };
    cameras.failures.list = "fel";
    tryCamera("Kameran kunde inte öppnas: fel");
    cameras.failures = {.open = "upptagen"};
    tryCamera("Kunde inte starta kameran: upptagen");
    // The start failure is still set, so this also shows that an empty list is reported ahead of
    // it. The names are kept to be put back below.
    const QStringList names = std::exchange(cameras.names, {});
    tryCamera("Ingen kamera hittades.");

    cameras.names = names;
    cameras.failures = {};
    click("Öppna kamera");
    click("Ta bild · F9");
    click("Godkänn · F9");
    cameras.failures.picture = "urkopplad";
    click("Ta bild · F9");
    see("Fotograferingen misslyckades: urkopplad");
    click("Avsluta kameran");
    // Only the front was accepted. The swap moves it to the back, so the saved board opens on
    // "Under" and has no front.
    click("Byt plats på ovan-/undersida");
    click("Spara kretskort");
    EXPECT_TRUE(isSelected("Under"));
    click("Ovan");
    see("Ovansida saknas");
}

TEST_F(PcbScreen, ANewBoardKeepsReplacedPhotosAndIsNotMadeFromABrokenOne)
{
    showWorkspace();
    click("Lägg till kretskort");
    EXPECT_FALSE(isEnabled("Spara kretskort"));
    EXPECT_EQ(see("Spara kretskort")->accessibleDescription(), "Välj eller fotografera minst en sida av kortet först.");
    sandbox.pickers.willPick(sandbox.makeFile("a.png", samplePicture(0)));
    click("Välj bild");
    sandbox.pickers.willPick(sandbox.makeFile("b.png", "ingen bild"));
    click("Byt bild");
    see("Filen b.png kan inte läsas som bild och lades inte till.");
    EXPECT_TRUE(storedBoards().isEmpty());
    sandbox.pickers.willPick(sandbox.makeFile("b.png", samplePicture(1)));
    click("Byt bild");
    settle();
    click("Spara kretskort");
    settle();
    // The replaced a.png is not lost with the form: it becomes history and b.png the current
    // photo, both byte for byte as picked.
    EXPECT_EQ(readFile(stored().photoHistory(PcbSide::Front).at(0).path), samplePicture(0));
    EXPECT_EQ(readFile(*stored().photo(PcbSide::Front)), samplePicture(1));
    click("Fler verktyg");
    EXPECT_FALSE(isEnabled("Kalibrera/justera"));
    EXPECT_EQ(
        see("Kalibrera/justera")->accessibleDescription(), "Kalibrering kräver foto av både ovansidan och undersidan.");
}

// Of two photos picked together the first is the front and the second the back. One that is cut short is refused by
// name and leaves its side as it was; the other takes its own.
TEST_F(PcbScreen, TourOfTwoPhotosPickedTogetherOfWhichTheGoodOneTakesItsSide)
{
    const QByteArray good = sampleJpeg({64, 48}, Qt::darkRed);
    const QByteArray whole = sampleJpeg({640, 480});
    const QString goodFile = sandbox.makeFile("bra.jpg", good);
    // Half the bytes keep the start of the JPEG but not the whole image, so a look at the header
    // alone would not reveal the damage.
    const QString cutFile = sandbox.makeFile("kapad.jpg", whole.first(whole.size() / 2));
    const QString refusal = "Filen kapad.jpg kan inte läsas som bild och lades inte till.";
    const struct {
        bool cutFirst;
        bool filled;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.cutFirst ? "cut first" : "cut second") + (test.filled ? ", filled" : ", empty"));
        // Each case starts from an empty list, so stored() can only be the board made in that
        // case.
        storeBoards({});
        showWorkspace();
        click("Lägg till kretskort");
        if (test.filled) {
            sandbox.pickers.willPickAll(
                {sandbox.makeFile("ovan.png", samplePicture(0)), sandbox.makeFile("under.png", samplePicture(1))});
            click("Importera bilder");
            see(nth(1, "Byt bild"));
        }
        sandbox.pickers.willPickAll(test.cutFirst ? QStringList{cutFile, goodFile} : QStringList{goodFile, cutFile});
        click("Importera bilder");
        see(refusal);
        if (test.cutFirst && !test.filled)
            snap("pcb-new-board-one-photo-refused");
        click("Spara kretskort");
        see("Alla kretskort");
        const PcbBoard board = stored();
        const PcbSide taken = test.cutFirst ? PcbSide::Back : PcbSide::Front;
        const PcbSide kept = test.cutFirst ? PcbSide::Front : PcbSide::Back;
        // With the cut file first and both sides filled, kapad.jpg is refused for the front, which
        // keeps samplePicture(0), and bra.jpg replaces the back. The sample number of the kept
        // side is its enum value, Front 0 and Back 1.
        EXPECT_EQ(readFile(board.photo(taken).value_or(QString())), good);
        if (test.filled)
            EXPECT_EQ(readFile(board.photo(kept).value_or(QString())), samplePicture(int(kept)));
        else
            EXPECT_FALSE(board.photo(kept));
        // The message goes away with time. If it stayed, the next case could see this refusal and
        // pass without one of its own.
        sandbox.clock.advance(10s);
        seeGone(refusal);
    }
}

TEST_F(PcbScreen, APhotoChosenForANewBoardIsNotDroppedUnasked)
{
    FakeCameras cameras;
    showWorkspace();
    for (const bool photographed : {false, true}) {
        click("Lägg till kretskort");
        if (photographed) {
            click("Öppna kamera");
            click("Ta bild · F9");
            EXPECT_FALSE(closingAsks()) << "a photo under review goes, as with Escape";
            click("Godkänn · F9");
            EXPECT_TRUE(closingAsks()) << "the accepted side is not handed over yet";
            // Escape leaves the camera and hands the accepted side to the form, which then offers
            // "Byt bild".
            press(Qt::Key_Escape);
        } else {
            sandbox.pickers.willPick(sandbox.makeFile("a.png", samplePicture(0)));
            click("Välj bild");
        }
        see("Byt bild");
        press(Qt::Key_Escape);
        see("Kasta ändringarna?");
        // This "Avbryt" answers the question and keeps the form. The later one belongs to the form
        // and drops the photo without asking.
        click("Avbryt");
        EXPECT_TRUE(closingAsks());
        see("Spara kretskort");
        click("Avbryt");
        seeGone("Spara kretskort");
    }
    EXPECT_TRUE(storedBoards().isEmpty());
}

TEST_F(PcbScreen, ANewBoardDoesNotReplaceAnUnreadableList)
{
    const QString path = PcbRepository(pcbProject).boardsPath();
    // Valid JSON, but not a board list. A new list written over it would destroy whatever the file
    // held, so the bytes must stay the same.
    writeFile(path, "{}");
    showWorkspace();
    see("Kunde inte läsa kretskortskartan: Ogiltig kretskortskarta");
    click("Lägg till kretskort");
    sandbox.pickers.willPick(sandbox.makeFile("a.png", samplePng()));
    click("Välj bild");
    click("Spara kretskort");
    see("Kunde inte spara lokalt: Ogiltig kretskortskarta");
    EXPECT_EQ(readFile(path), "{}");
}

TEST_F(PcbScreen, TourOfReplacingAPhotoAndGettingItBack)
{
    PcbBoard board = withPoint(photographedBoard("Nätdel"), "GND");
    // A calibration is tied to the photos it was made on, so it must be off once the front is
    // replaced.
    board.setCalibration({}, {.enabled = true, .dx = 0.1});
    openStored(board);
    click("Byt/lägg till foto");
    sandbox.pickers.willPick(sandbox.makeFile("ny.png", samplePng()));
    click("Importera bild");
    click("Byt bild");
    EXPECT_EQ(stored().photoSize(PcbSide::Front), QSizeF(64, 48));
    EXPECT_FALSE(stored().manualCalibration().enabled);
    click("Bildhistorik");
    see("Aktuell bild");
    snap("pcb-photo-history");
    click("Stäng");

    // With the current file gone, the newest earlier photo is offered, and the lost one stays out of the history.
    removeFile(*stored().photo(PcbSide::Front));
    click("Bildhistorik");
    click("Tidigare bild 1");
    EXPECT_EQ(readFile(*stored().photo(PcbSide::Front)), samplePicture(0));
    // The restored photo gets another path than it first had, and the original stays as the one
    // history entry. The point survives both changes.
    EXPECT_NE(stored().photo(PcbSide::Front), board.photo(PcbSide::Front));
    EXPECT_EQ(stored().photoHistory(PcbSide::Front).size(), 1);
    EXPECT_EQ(stored().pointCount(), 1);
}

TEST_F(PcbScreen, TourOfPhotosThatCannotBeReadWhichSayWhichAndAreReadAgainOnceTheServerIsBack)
{
    retryFailedPicturesOn([] { return serverReturns(); });
    // The retry hook outlives the test, so the guard clears it even if the test ends early.
    const auto forget = qScopeGuard([] { retryFailedPicturesOn({}); });
    PcbBoard board = photographedBoard("Nätdel");
    const QString back = *board.photo(PcbSide::Back);
    writeFile(back, "ingen bild");
    openStored(board);
    click("Under");
    see("Kunde inte öppna bilden. Bilden kunde inte läsas.");
    click("Genomlys");
    see("Kunde inte öppna undersidans bild. Bilden kunde inte läsas.");
    snap("pcb-overlay-back-unreadable");

    // Put back, as a sync that fetches it anew does, it is read once the server is back.
    writeFile(back, samplePicture(1));
    shellFindsServerBack();
    seeGone(containing("Kunde inte öppna"));
    click("Under");
    settle();
    EXPECT_TRUE(canvas()->hasPhoto());
}

} // namespace dizur
