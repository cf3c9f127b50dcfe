/*
 * Works the circuit board screen as a user does, finding controls by their visible Swedish texts
 * and photo positions by fractions of the picture. The fixture opens a workspace or a stored
 * board, and stored() tells what has been written, which is compared with what the screen says.
 * Several tests make the disk refuse boards.json or try to leave with input pending, to show that
 * a reading is neither lost unasked nor stored twice. The tests named "Tour" walk through longer
 * tasks and take pictures with snap() on the way.
 */
#include "core/lists.h"
#include "models/pcb/quick_search.h"
#include "workspace_fixture.h"

#include <QApplication>
#include <QTest>

namespace dizur {

namespace {

// A click lands on a whole pixel, so a position can only agree to about a hundredth of the photo.
void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_LT(QLineF(actual, expected).length(), 0.01) << actual.x() << ", " << actual.y();
}

QStringList pointLabels(const PhotoCanvas* canvas)
{
    return mapped(canvas->markers().points, &PointMarker::label);
}

} // namespace

TEST_F(PcbScreen, TourFromTwoPhotosToAMeasurementThatIsThereAfterReopening)
{
    showWorkspace();
    EXPECT_FALSE(isEnabled("Synkronisera nu"));
    snap("pcb-empty");
    click("Lägg till kretskort");
    EXPECT_FALSE(isEnabled("Spara kretskort"));
    // The answer for the file picker must be ready before the click that opens it.
    sandbox.pickers.willPickAll({sandbox.makeFile("a.png", samplePicture(0)),
        sandbox.makeFile("b.png", samplePicture(1)), sandbox.makeFile("tredje.png", samplePicture(2))});
    click("Importera bilder");
    snap("pcb-new-board");
    // The suggested name is kept so that it can be put back after the blank attempt; the board is
    // found under it later.
    const QString name = valueOf("Kretskortets namn");
    // A blank name leaves the dialog as it was, with nothing said and no board stored.
    type("Kretskortets namn", " ");
    click("Spara kretskort");
    see("Kretskortets namn");
    EXPECT_FALSE(shows("Ge kretskortet ett namn."));
    type("Kretskortets namn", name);
    click("Spara kretskort");

    click("Fler verktyg");
    click("Mätläge");
    clickPhoto({0.25, 0.3});
    see(containing("(1/2 valda)"));
    clickPhoto({0.7, 0.6});
    see("Röd (+): Ny punkt A");
    select("Mätmetod", "Resistans");
    EXPECT_EQ(valueOf("Enhet"), "Ω");
    // With resistance chosen, saving is locked at this point; after the change to DC voltage the
    // button takes clicks.
    EXPECT_FALSE(isEnabled("Spara mätning"));
    snap("pcb-measurement");
    select("Mätmetod", "DC-spänning");
    // The value has to be a bare number, without its unit. 1e309 is a well-formed number but
    // beyond the range of a double, so it gets a refusal of its own.
    const std::pair<QString, QString> refusals[] = {
        {"0,8 V", "Uppmätt värde ska vara ett tal, t.ex. 0,80. Enheten väljs intill."},
        {"abc", "Uppmätt värde ska vara ett tal, t.ex. 0,80. Enheten väljs intill."},
        {"1e309", "Uppmätt värde är för stort för att sparas."},
        {" ", "Skriv det uppmätta värdet, t.ex. 0,80."},
    };
    for (const auto& [typed, refusal] : refusals) {
        type("Uppmätt värde", typed);
        // Typing must clear the earlier refusal. The first two cases have the same text, so
        // without this wait the second could pass on the message left by the first. The trailing
        // space keeps the field's own label from matching.
        seeGone(containing("Uppmätt värde "));
        click("Spara mätning");
        see(refusal);
    }
    snap("pcb-measurement-refused");
    type("Uppmätt värde", "0,80");
    click("Spara mätning");
    see("Mäthistorik · 1 mätningar");

    // From here on, what is shown has to come from storage.
    restart();
    showWorkspace();
    see("✓ Ovansida · ✓ Undersida · 1 mätningar");
    snap("pcb-overview");
    click("Huvudkort");
    // The new points A and B received their names when the measurement was saved.
    EXPECT_EQ(pointLabels(canvas()), (QStringList{"TP01", "TP02"}));
    const MeasurementLink link = canvas()->markers().links.at(0);
    // The value keeps the comma and the final zero as they were typed.
    EXPECT_EQ(link.label, "0,80 V");
    expectNear(link.start, {0.25, 0.3});
    expectNear(link.end, {0.7, 0.6});
    snap("pcb-board");

    // The click lands a little beside the middle of the line between the points and still opens
    // that pair's history.
    clickPhoto((link.start + link.end) / 2, {-20, -24});
    see("0,80 V · DC-spänning · Senast");
    see(containing("Röd: TP01 → Svart: TP02"));
    snap("pcb-pair-history");
}

TEST_F(PcbScreen, AClickReusesAPointWithinSevenPixelsAtAnyZoomAndADragPlacesNothing)
{
    openStored(withPoint(photographedBoard("Nätdel"), "GND"));
    click("Punktläge");
    // The reach is seven pixels on the screen, not on the photo. At four times the size, 6 pixels
    // beside GND still hits it, while 8 pixels starts a new point.
    canvas()->setZoom({.scale = 4});
    clickPhoto({0.5, 0.5}, {6, 0});
    see("Mätpunkt GND är sparad på kretskortet.");
    dragAt(canvas(), {100, 100}, {160, 120});
    // The drag moved the photo by its own length, 160 - 100 and 120 - 100.
    EXPECT_EQ(canvas()->zoom().offset, QPointF(60, 20));
    EXPECT_FALSE(shows("Ny mätpunkt"));
    clickPhoto({0.5, 0.5}, {8, 0});
    EXPECT_EQ(valueOf("Namn på punkt"), "TP2");
    click("Avbryt");

    click("Mätläge");
    clickPhoto({0.5, 0.5});
    click("Välj sparad punkt");
    // GND is already the red point, so choosing it for the black one too is refused.
    click("GND");
    see("Välj två olika mätpunkter.");
    // Lets the next click place a new point right on top of a saved one, where it would otherwise
    // reuse GND.
    click("Ny även nära");
    clickPhoto({0.5, 0.5});
    see("Svart (COM): Ny punkt B");
    click("Avbryt");
    see(containing("(0/2 valda)"));
    // Both the new point and the measurement were cancelled, so just the original GND is stored.
    EXPECT_EQ(stored().pointCount(), 1);

    // The other side takes the zoom over once, and then keeps its own.
    click("Under");
    EXPECT_EQ(canvas()->zoom().scale, 4);
    canvas()->setZoom({.scale = 2});
    click("Ovan");
    EXPECT_EQ(canvas()->zoom().scale, 4);
}

// A board has several ground points as a rule: a new point may share its name with others, in any letter case. A
// blank name closes the dialog with nothing stored, by the button as by Enter.
TEST_F(PcbScreen, TourOfNewPointsThatShareANameAndBlankOnesThatStoreNothing)
{
    openStored(withPoint(photographedBoard("Nätdel"), "GND"));
    click("Punktläge");
    clickPhoto({0.2, 0.2});
    snap("pcb-point-name");
    type("Namn på punkt", " ");
    click("Spara punkt");
    seeGone("Ny mätpunkt");
    clickPhoto({0.2, 0.2});
    // A no-break space counts as blank as well.
    type("Namn på punkt", u"\u00a0"_s);
    press(Qt::Key_Return);
    seeGone("Ny mätpunkt");
    // Lets a pending write finish, so that a point stored by mistake would show in the count
    // below.
    settle();
    EXPECT_EQ(stored().pointCount(), 1);
    EXPECT_FALSE(shows(containing("är sparad på kretskortet.")));

    clickPhoto({0.2, 0.2});
    type("Namn på punkt", "GND");
    click("Spara punkt");
    see("Mätpunkt GND är sparad på kretskortet.");
    clickPhoto({0.8, 0.8});
    // The spaces around the name are dropped, while its small letters are kept.
    type("Namn på punkt", " gnd ");
    click("Spara punkt");
    see("Mätpunkt gnd är sparad på kretskortet.");
    EXPECT_EQ(mapped(stored().points(), [](const PcbPoint& point) { return point.name({}); }),
        (QStringList{"GND", "GND", "gnd"}));
}

TEST_F(PcbScreen, ClosingTheWindowAsksBeforeATypedReadingIsDropped)
{
    openStored(withPoint(withPoint(photographedBoard("Nätdel"), "GND", {0.3, 0.3}), "VCC", {0.7, 0.6}));
    click("Mätläge");
    clickPhoto({0.3, 0.3});
    clickPhoto({0.7, 0.6});
    see("Registrera ny mätning");
    type("Uppmätt värde", u"12,1"_s);
    // close() returns false because the window stays open to ask about the unsaved reading.
    EXPECT_FALSE(rootWidget().close());
    see("Kasta ändringarna?");
    click("Avbryt");
    EXPECT_TRUE(rootWidget().isVisible());
    EXPECT_EQ(valueOf("Uppmätt värde"), "12,1");

    click("Spara mätning");
    see("Mäthistorik · 1 mätningar");
    EXPECT_EQ(stored().measurementCount(), 1);
    // Once the reading is stored, the window closes without a question.
    EXPECT_TRUE(rootWidget().close());
}

TEST_F(PcbScreen, AMeasurementTheDiskRefusedIsNotDroppedUnaskedAndTheNextSaveWritesIt)
{
    openStored(withPoint(withPoint(photographedBoard("Nätdel"), "GND", {0.3, 0.3}), "VCC", {0.7, 0.6}));
    click("Mätläge");
    // Settling at the end lets the write succeed or fail before the caller looks at the result.
    const auto measure = [&](const QString& value) {
        clickPhoto({0.3, 0.3});
        clickPhoto({0.7, 0.6});
        type("Uppmätt värde", value);
        click("Spara mätning");
        settle();
    };
    {
        // Writes to boards.json fail for as long as this object lives, that is, to the end of the
        // block.
        const FullDisk full("boards.json");
        measure(u"12,1"_s);
        see(containing("Kunde inte spara lokalt: "));
    }
    // Nothing reached the disk, yet the board in memory holds the measurement, so closing has to
    // ask.
    EXPECT_EQ(stored().measurementCount(), 0);
    EXPECT_FALSE(rootWidget().close());
    see("Kasta ändringarna?");
    click("Avbryt");

    sandbox.clock.advance(1min); // the snack bars cover the photo
    measure(u"5"_s);
    // Both are there: the second save wrote the measurement that the disk had refused along with
    // the new one.
    EXPECT_EQ(stored().measurementCount(), 2);
    EXPECT_TRUE(rootWidget().close());
}

TEST_F(PcbScreen, WhatIsMarkedOrTypedOnABoardIsNotLeftUnasked)
{
    // begin opens a task, mark gives it something to lose, and leave tries to get out. The text in
    // away is gone once the task has been left; it is empty when leaving means closing the window.
    struct Case {
        const char* name;
        std::function<void()> begin;
        std::function<void()> mark;
        std::function<void()> leave;
        QString away;
    };
    const auto quickSearch = [&] {
        openStored(withPoint(photographedBoard("Nätdel"), "GND", {0.2, 0.2}));
        click("Snabbsökning");
        select("Mätmetod", "Resistans");
        click("Starta");
        clickPhoto({0.6, 0.6});
    };
    const auto typeReading = [&] { type("1k / 4,7k / 2.2M", "4,7k"); };
    const auto sharedVia = [&] {
        openStored(photographedBoard("Nätdel"));
        click("Genomlys");
        click("Punktläge");
        click("Punkter & kalibrering");
        click("Gemensam via");
    };
    const auto calibration = [&] {
        storeBoards({photographedBoard("Nätdel")});
        showWorkspace();
        click("Kalibrera");
        click("2–3 referenspunkter (precision)");
    };
    // The window's close has to come last, because discarding there closes the window that the
    // other cases need.
    const std::vector<Case> cases = {
        {"a quick reading, by the way back to the boards", quickSearch, typeReading, [&] { click("Alla kretskort"); },
            "Ny sökning"},
        {"a shared via's first hole, by Escape", sharedVia,
            [&] { clickPhoto({0.8, 0.2}, {}, "Undersida (fotot som det togs)"); }, [&] { press(Qt::Key_Escape); },
            "Registrera gemensam via"},
        {"a shared via's first hole, by its close button", sharedVia,
            [&] { clickPhoto({0.8, 0.2}, {}, "Undersida (fotot som det togs)"); }, [&] { click("Stäng"); },
            "Registrera gemensam via"},
        {"a calibration's first hole, by Escape", calibration, [&] { clickPhoto({0.3, 0.3}); },
            [&] { press(Qt::Key_Escape); }, "Kalibrera direkt i genomlysningen"},
        {"a quick reading, by Avsluta", quickSearch, typeReading, [&] { click("Avsluta"); }, "Ny sökning"},
        {"a quick reading, by the window's close", quickSearch, typeReading,
            [&] { EXPECT_FALSE(rootWidget().close()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Untouched, it goes at once.
        if (!c.away.isEmpty()) {
            c.begin();
            c.leave();
            seeGone(c.away);
        }
        // Opens the task anew, as the untouched one above has been left.
        c.begin();
        c.mark();
        c.leave();
        see("Kasta ändringarna?");
        // After cancelling, the task must still be there, and the same way out must ask again.
        click("Avbryt");
        if (!c.away.isEmpty())
            see(c.away);
        c.leave();
        click("Kasta");
        if (!c.away.isEmpty())
            seeGone(c.away);
        else
            EXPECT_FALSE(rootWidget().isVisible());
    }
}

TEST_F(PcbScreen, TourOfAnotherQuickSearchThatAsksBeforeATypedReadingIsDropped)
{
    const QString reading = u"1k / 4,7k / 2.2M"_s;
    openStored(withPoint(photographedBoard("Nätdel"), "GND", {0.2, 0.2}));
    click("Snabbsökning");
    type("Namn på sökningen", "Första");
    select("Mätmetod", "Resistans");
    click("Starta");
    clickPhoto({0.6, 0.6});
    type(reading, "4,7k");

    // Starting another search counts as leaving this one while a reading is typed.
    click("Ny sökning");
    see("Kasta ändringarna?");
    snap("pcb-quick-search-asks");
    click("Avbryt");
    EXPECT_EQ(valueOf(reading), "4,7k");
    click("Ny sökning");
    click("Kasta");
    type("Namn på sökningen", "Andra");
    select("Mätmetod", "Resistans");
    click("Starta");
    // The discarded reading was not carried into the new search.
    see(containing("0 kontroller"));

    clickPhoto({0.7, 0.7});
    type(reading, "10k");
    // Switching to another search from the list has to ask as well.
    select("Sökning", "Första");
    see("Kasta ändringarna?");
    click("Avbryt");
    EXPECT_EQ(valueOf(reading), "10k");
    // The list must go back to the search that is still open, not stay on the refused choice.
    EXPECT_EQ(valueOf("Sökning"), "Andra");
    select("Sökning", "Första");
    click("Kasta");
    seeGone("Kasta ändringarna?");
    EXPECT_EQ(valueOf("Sökning"), "Första");
}

TEST_F(PcbScreen, TourOfACalibrationAfterWhichAViaShowsAtTheSameHoleEverywhere)
{
    // Mirrored, the back photo lies a tenth of its width too far to the left.
    storeBoards({photographedBoard("Nätdel")});
    showWorkspace();
    see("Ej kalibrerad");
    click("Kalibrera");
    const QPoint middle = canvas()->rect().center();
    // The manual shift is shown as a share of the photo's width with one decimal, so the expected
    // text is worked out from the width on screen.
    dragAt(canvas(), middle, middle + QPoint(200, 0));
    see(fixedText(200 / canvas()->contentRect().width() * 100, 1) + " %");
    // The pairs below are meant to be picked without the trial shift.
    click("Nollställ manuell justering");
    click("2–3 referenspunkter (precision)");
    // A front hole, its back hole a tenth further left, and the second front hole. With the second
    // pair half done, saving stays locked until its back hole is clicked at 0.7.
    for (const QPointF at : {QPointF(0.3, 0.3), QPointF(0.2, 0.3), QPointF(0.8, 0.7)})
        clickPhoto(at);
    EXPECT_FALSE(isEnabled("Spara kalibrering"));
    snap("pcb-calibration");
    clickPhoto({0.7, 0.7});
    see("Referenspar: 2/3");
    click("Spara kalibrering");
    see(containing("Kalibreringen sparad."));

    click("Fler verktyg");
    click("Punktläge");
    click("Punkter & kalibrering");
    see("Kalibrerad");
    click(beside("Ny punkt på:", "Via/båda"));
    clickPhoto({0.6, 0.5});
    type("Namn på punkt", " ");
    click("Spara punkt");
    seeGone("Ny mätpunkt");
    // A blank name must not leave a marker behind on the photo either.
    EXPECT_TRUE(canvas()->markers().points.isEmpty());
    clickPhoto({0.6, 0.5});
    type("Namn på punkt", "VIA");
    snap("pcb-new-point");
    click("Spara punkt");
    expectNear(canvas()->markers().points.at(0).position, {0.6, 0.5});
    snap("pcb-overlay");
    click("Båda");
    expectNear(canvas("Ovansida")->markers().points.at(0).position, {0.6, 0.5});
    // The hole at 0.6 lies at 0.6 - 0.1 = 0.5 on the mirrored back photo, and 0.5 is its own
    // mirror image.
    expectNear(canvas("Undersida")->markers().points.at(0).position, {0.5, 0.5});
    snap("pcb-split");
}

TEST_F(PcbScreen, TourOfAnUncalibratedOverlayThatGuessesBackPointsAndAsksForViasByHand)
{
    openStored(photographedBoard("Nätdel"));
    click("Genomlys");
    click("Punktläge");
    click("Punkter & kalibrering");
    click(beside("Ny punkt på:", "Via/båda"));
    clickPhoto({0.7, 0.6});
    // Without a calibration, one click cannot tell where the hole is on the other side, so the
    // screen refers to marking both by hand.
    see(containing("För en NY gemensam via utan kalibrering"));
    click(beside("Ny punkt på:", "Under"));
    clickPhoto({0.7, 0.6});
    click("Spara punkt");
    // A back point guessed by mirroring is stored with a mark that it is approximate.
    EXPECT_EQ(stored().points().at(0).json().keys().join(u' '), "side x y approximate id name");
    // The click at 0.7 on the mirrored back becomes 1 - 0.7 = 0.3 on the photo as it was taken.
    expectNear(stored().points().at(0).position(), {0.3, 0.6});

    // Lets the messages that could cover the photo time out.
    sandbox.clock.advance(1min);
    click("Gemensam via");
    clickPhoto({0.8, 0.2}, {}, "Undersida (fotot som det togs)");
    // One hole is not enough; the via needs its place on both sides before it can be saved.
    EXPECT_FALSE(isEnabled("Spara gemensam punkt"));
    clickPhoto({0.25, 0.2}, {}, "Ovansida");
    // A second click on the same side does not move the hole: the front position stored below is
    // still the first one.
    clickPhoto({0.5, 0.5}, {}, "Ovansida");
    snap("pcb-shared-via");
    click("Spara gemensam punkt");
    see(containing("Gemensam via V1 sparad."));
    expectNear(stored().points().at(1).position(), {0.25, 0.2});
    expectNear(*stored().points().at(1).positionOn(PcbSide::Back), {0.8, 0.2});

    // The switch is written to the stored board right away.
    click("Spegelvänd undersidans bild");
    EXPECT_FALSE(stored().mirrorBack());
}

// A second Enter or click while the reading is being written records nothing more.
TEST_F(PcbScreen, AReadingPressedTwiceWhileItIsWrittenIsStoredOnce)
{
    openStored(withPoint(photographedBoard("Nätdel"), "GND", {0.2, 0.2}));
    click("Snabbsökning");
    select("Mätmetod", "Resistans");
    click("Starta");
    see("Svart: GND");
    clickPhoto({0.6, 0.6});
    see("Röd: S1");
    type("1k / 4,7k / 2.2M", "4,7k");
    // Both presses arrive before the first one's write has ended.
    QTest::keyClick(rootWidget().windowHandle(), Qt::Key_Return);
    QTest::keyClick(rootWidget().windowHandle(), Qt::Key_Return);
    // Reads the board from storage at each call, so it counts what was written and not what the
    // screen holds.
    const auto readings = [this] {
        const PcbBoard board = stored();
        return quickReadings(board, board.quickScans().at(0)).size();
    };
    EXPECT_EQ(readings(), 1);

    // A later reading must be accepted again: the block lasts no longer than the write.
    clickPhoto({0.8, 0.3});
    type("1k / 4,7k / 2.2M", "10k");
    press(Qt::Key_Return);
    EXPECT_EQ(readings(), 2);
}

// The reference and the method only inform: a press on them does nothing, and they say more on hover.
TEST_F(PcbScreen, TourOfAQuickSearchWhoseChipsSayMoreOnHover)
{
    openStored(withPoint(photographedBoard("Nätdel"), "GND", {0.2, 0.2}));
    click("Snabbsökning");
    select("Mätmetod", "Resistans");
    click("Starta");
    see("Svart: GND");
    EXPECT_EQ(hoverText("Svart: GND"), "Svart mätspets står kvar på samma punkt under sökningen");
    EXPECT_EQ(hoverText("Resistans"), "Enbart på spänningslöst, säkert urladdat kort");
    click("Svart: GND");
    click("Resistans");
    see("Klicka nästa plats på bilden (röd mätspets).");
    // The presses on the two chips placed no target in the search.
    EXPECT_TRUE(stored().quickScans().at(0).targets().isEmpty());
    snap("pcb-quick-search-chips");
}

// A saved point chosen in place of a new one hides the name that was refused, so the refusal goes with the choice.
TEST_F(PcbScreen, ARefusedPointNameGoesOnceASavedPointIsChosenInstead)
{
    openStored(withPoint(photographedBoard("Nätdel"), "GND", {0.2, 0.2}));
    click("Snabbsökning");
    click("Starta");
    see("Svart: GND");
    clickPhoto({0.6, 0.6});
    see("Röd: S1");
    click("Gör punkt permanent");
    // In a quick search a name has to be unique, with spaces and letter case disregarded, so this
    // one clashes with GND.
    type("Punktnamn", " gnd ");
    click("Spara punkt");
    const QString refusal = u"Punktnamnet måste vara unikt och får inte vara tomt."_s;
    see(refusal);
    select("Koppla till", "GND");
    seeGone(refusal);
    // GND is also the search's locked reference, and a point cannot be measured against itself.
    click("Spara punkt");
    see("Sökpunkten och den låsta referenspunkten kan inte vara samma punkt.");
    select("Koppla till", "Ny permanent punkt");
    seeGone("Sökpunkten och den låsta referenspunkten kan inte vara samma punkt.");
}

TEST_F(PcbScreen, TourOfAQuickSearchWhoseReadingEndsUpOnceInTheHistory)
{
    openStored(withPoint(photographedBoard("Nätdel"), "GND", {0.2, 0.2}));
    click("Snabbsökning");
    select("Mätmetod", "Resistans");
    snap("pcb-quick-start");
    click("Starta");
    see("Svart: GND");
    // The place of the photo is kept, to show that it does not move when the reading field
    // appears. A shift would make the user's next click miss.
    const QRect photoBefore = canvas()->geometry();

    clickPhoto({0.6, 0.6});
    see("Röd: S1");
    EXPECT_EQ(canvas()->geometry(), photoBefore);
    // The reading can be typed without a click first. The focus may be on the field or on a widget
    // inside it.
    EXPECT_TRUE(
        see("1k / 4,7k / 2.2M")->isAncestorOf(QApplication::focusWidget()) || see("1k / 4,7k / 2.2M")->hasFocus());
    type("1k / 4,7k / 2.2M", "4,7k");
    press(Qt::Key_Return);
    see("1 kontroller");
    // 4,7k is stored as 4.7 × 1000, which the message gives as 4700.0. The undone reading must not
    // turn up in the history later.
    click("Ångra senaste");
    see("Senaste snabbmätningen ångrades (4700.0).");
    type("1k / 4,7k / 2.2M", "4,7k");
    click("Spara värde");
    EXPECT_EQ(canvas()->markers().targets.at(0).label, "4,7 kΩ");
    clickPhoto({0.8, 0.3});
    click("Ej mätt");

    // A click on a target already measured chooses it again, so the history opened next is that of
    // S1.
    clickPhoto({0.6, 0.6});
    snap("pcb-quick-search");
    click("Historik");
    see("Snabbhistorik – S1");
    snap("pcb-quick-history");
    click("Stäng");
    {
        // The first attempt to make the point permanent cannot be written. The command must remain
        // available afterwards, and the name is suggested as if nothing had happened.
        const FullDisk full("boards.json");
        click("Gör punkt permanent");
        click("Spara punkt");
        settle();
    }
    click("Gör punkt permanent");
    EXPECT_EQ(valueOf("Punktnamn"), "TP02");
    snap("pcb-quick-promote");
    type("Punktnamn", " gnd ");
    click("Spara punkt");
    see("Punktnamnet måste vara unikt och får inte vara tomt.");
    EXPECT_EQ(valueOf("Punktnamn"), " gnd ") << "the dialog stays, with the name to mend";
    snap("pcb-quick-promote-refused");
    type("Punktnamn", "TP02");
    click("Spara punkt");
    see("Redan permanent");
    click("Avsluta");
    see("Mäthistorik · 1 mätningar");
    sandbox.clock.advance(1min); // the snack bars cover the history
    click("4,7 kΩ · Resistans");
    see("GND  ↔  TP02");
    see("1 registrerade värden · nyaste överst");
    // Out of the undone, the repeated and the skipped reading, one measurement is left.
    EXPECT_EQ(stored().measurementCount(), 1);
}

TEST_F(PcbScreen, TheHostSteersItAndHearsOnlyOfWhatWasSaved)
{
    const PcbBoard board =
        withPoint(withPoint(photographedBoard("Nätdel"), "GND", {0.2, 0.5}), "VCC", {0.3, 0.6}, PcbSide::Back);
    // The board named by the guidance is the second one, so it is not opened merely for being
    // first.
    storeBoards({photographedBoard("Annat"), board});
    // Shared, since the screen outlives this function's locals.
    const auto guidance = std::make_shared<PcbGuidance>(PcbGuidance{board.id(), {"GND", "VCC"}});
    const auto heard = std::make_shared<QStringList>();
    showWorkspace({},
        {
            .guidance = [guidance] { return *guidance; },
            .onMeasurementCreated =
                [heard](PcbMeasurementCreated made) {
                    heard->append(made.pointAId + u'-' + made.pointBId);
                    // The host fails after the measurement has been stored. The screen has to say
                    // that the link is missing, not that the measurement is.
                    throw Error("Steget saknas.");
                },
            .onPointSelected = [heard](
                                   PcbPointSelected point) { heard->append(point.boardName + u'/' + point.pointName); },
            .onStartVisualStep =
                [guidance](PcbVisualStepRequest) { guidance->selectPointMode = guidance->visualStepActive = true; },
            .onCancelVisualStep = [guidance] { guidance->selectPointMode = guidance->visualStepActive = false; },
        });
    // The guided points lie on different sides of the board, and the view that shows both is
    // chosen.
    EXPECT_TRUE(isSelected("Genomlys"));
    EXPECT_TRUE(canvas()->markers().points.at(1).highlighted);

    click("Nytt mätsteg");
    EXPECT_FALSE(isEnabled("Snabbsökning"));
    // VCC lies at 0.3 on the back photo, which is 1 - 0.3 = 0.7 in the mirrored view. The click
    // reports the point to the host.
    clickPhoto({0.7, 0.6});
    click("Avbryt mätsteg");
    click("Fler verktyg");
    click("Mätläge");
    const auto measure = [&] {
        clickPhoto({0.2, 0.5});
        clickPhoto({0.7, 0.6});
        type("Uppmätt värde", "5");
        click("Spara mätning");
        settle();
    };
    {
        // The measurement is refused by the disk, so the host must not hear of it.
        const FullDisk full("boards.json");
        measure();
        see(containing("Kunde inte spara lokalt: "));
    }
    sandbox.clock.advance(1min);
    measure();
    see("Mätningen sparades på kretskortet men kunde inte länkas: Steget saknas.");
    // One selected point and one measurement were heard, in that order, although two measurements
    // were taken.
    EXPECT_EQ(*heard, (QStringList{"Nätdel/VCC", "GND-VCC"}));
    // The second save also wrote the measurement refused before.
    EXPECT_EQ(storedBoards().at(1).measurementCount(), 2);
}

TEST_F(PcbScreen, TourOfANarrowPanelThatStillHasRoomForThePhoto)
{
    const PcbBoard board = withPoint(photographedBoard("Nätdel med ett mycket långt namn"), "GND");
    storeBoards({board});
    const PcbHost host{.guidance = PcbGuidance{board.id(), {"GND"}}};
    // The panel is held to 340 pixels however wide the window is.
    showView(row({make<PcbWorkspaceScreen>(pcbProject, std::nullopt, host).width(340)}).stretchItems());
    click("Genomlys");
    snap("pcb-narrow");
    click("Fler verktyg");
    click("Mätläge");
    EXPECT_GT(canvas()->height(), 200);
    snap("pcb-narrow-full");
}

TEST_F(PcbScreen, ACalibrationThatCouldNotBeStoredIsNotCalledSaved)
{
    openStored(photographedBoard("Nätdel"));
    // The disk stays full to the end of the test, so the save cannot succeed on a later attempt.
    const FullDisk full("boards.json");
    click("Kalibrera/justera");
    click("Spara kalibrering");
    settle();
    see(containing("Kunde inte spara lokalt: "));
    // The failure is not enough by itself; the message of success must also be absent.
    EXPECT_FALSE(shows(containing("Kalibreringen sparad.")));
}

} // namespace dizur
