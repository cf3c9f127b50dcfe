/*
 * Drives the image viewer, the marking editor, the swipe gallery and the publish dialog through
 * the texts, keys and drags a user would use, and checks what they show, save and hand back. The
 * dialogs return pending results, so a test opens one, clicks its way through it and then awaits
 * the result, or watches its callbacks. Positions on a photo are given as fractions of its area,
 * which lets one check serve the editor, the viewer, a saved file and the clipboard at different
 * sizes. The fixture supplies the test picture, the clipboard and the sandbox's clock, and file
 * pickers must be told their answer before the click that asks.
 */
#include "driver/ui_test.h"
#include "platform/images.h"
#include "support/fake_camera.h"
#include "support/fake_clipboard.h"
#include "widgets/media/annotation_canvas.h"
#include "widgets/media/dummies_publish_dialog.h"
#include "widgets/media/gallery_page_view.h"
#include "widgets/media/project_image_annotator.h"
#include "widgets/media/project_image_viewer.h"
#include "widgets/media/swipe_image_gallery.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace dizur {
namespace {

/// Stored lying down with its left half blue, and tagged to be turned clockwise: upright, the blue half is on top.
QByteArray rotatedPhoto()
{
    QImage stored(1600, 1200, QImage::Format_RGB32);
    stored.fill(Qt::green);
    // The temporary painter ends with this statement, so nothing is painting on the image when it
    // is encoded.
    QPainter(&stored).fillRect(0, 0, 800, 1200, Qt::blue);
    const QByteArray exif = QByteArray::fromHex("ffe10022457869660000"
                                                "4d4d002a00000008"
                                                "0001"
                                                "011200030000000100060000"
                                                "00000000");
    // A JPEG starts with a two-byte start marker; the tag's segment has to come right after it,
    // hence offset 2.
    return encodeJpeg(stored).insert(2, exif);
}

// Turns fractions of an area into a whole pixel: (0.2, 0.1) of a 1200 by 1600 area at the origin
// is (240, 160).
QPoint at(const QRectF& area, double x, double y)
{
    return QPointF(area.x() + x * area.width(), area.y() + y * area.height()).toPoint();
}

void expectUprightAndMarked(const char* where, const QImage& image, const QRectF& area)
{
    EXPECT_NEAR(area.width() / area.height(), 0.75, 0.01) << where;
    EXPECT_GT(image.pixelColor(at(area, 0.9, 0.1)).blue(), 200) << where;
    EXPECT_GT(image.pixelColor(at(area, 0.9, 0.9)).green(), 200) << where;
    // Grows to the box around all reddish pixels of the whole image, so a stray one outside the
    // photo also fails the check. With no red at all the box stays null, its corner at (0, 0), far
    // from the expected one.
    QRect red;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(image.pixel(x, y)) > 128 && qGreen(image.pixel(x, y)) < 140)
                red |= QRect(x, y, 1, 1);
        }
    }
    // The tolerance follows the size: 20 pixels, counted across plus down, for a photo 1200 wide.
    EXPECT_LT((red.topLeft() - at(area, 0.2, 0.1)).manhattanLength(), area.width() / 60) << where;
    EXPECT_LT((red.bottomRight() - at(area, 0.6, 0.7)).manhattanLength(), area.width() / 60) << where;
}

} // namespace

class Viewers : public UiTest {
protected:
    /// Lets it pass too, since it lies over the viewer's buttons.
    void seeMessage(const Target& message)
    {
        see(message);
        sandbox.clock.advance(4s);
    }

    const QByteArray board = encodePng(FakeCameras().scene);
    FakeClipboard clipboard;
};

TEST_F(Viewers, ARotatedPhotoKeepsItsMarkingsInPlaceEverywhere)
{
    // Declared before the viewer is opened, because the callback writes to it by reference.
    QString stored;
    auto viewing = openProjectImageViewer(
        host(), {.bytes = rotatedPhoto(), .onAnnotationsSaved = [&](const QString& json) { stored = json; }});
    click("Markera bilden");
    click("Rektangel");
    auto* canvas = widget<AnnotationCanvas>();
    dragAt(canvas, at(canvas->photoRect(), 0.2, 0.1), at(canvas->photoRect(), 0.6, 0.7));
    click("Frihand");
    expectUprightAndMarked("editor", canvas->grab().toImage(), canvas->photoRect());
    click("Spara markeringar");
    see("Redigera markeringar");
    settle();
    EXPECT_EQ(WorkshopAnnotation::decodeList(stored).size(), 1);
    expectUprightAndMarked("viewer", widget<ZoomView>()->grab().toImage(), widget<ZoomView>()->contentRect());

    const QString path = sandbox.path(u"ut"_s);
    // The picker's answer must be in place before the menu entry asks for a path.
    sandbox.pickers.willPick(path);
    select("Spara", u"Spara som…"_s);
    seeMessage(u"Sparad: "_s + path);
    // The source was a JPEG, but the picture with its markings drawn in is written as PNG.
    EXPECT_TRUE(readFile(path).startsWith("\x89PNG"));
    // Width and height are swapped against the stored photo: the turn is carried out in the
    // pixels, not left to a tag.
    expectUprightAndMarked("file", decodeImage(readFile(path)), {0, 0, 1200, 1600});

    click("Kopiera till urklipp");
    settle();
    expectUprightAndMarked("clipboard", clipboard.image.value(), {0, 0, 1200, 1600});
}

TEST_F(Viewers, TourOfTheEditorWritesEditsAndClearsText)
{
    auto result =
        showProjectImageAnnotator(host(), board, uR"([{"type": "ellipse", "points": [[0.2, 0.25], [0.48, 0.55]]}])"_s);
    click("Textruta");
    click("Gul");
    auto* canvas = widget<AnnotationCanvas>();
    clickAt(canvas, at(canvas->photoRect(), 0.5, 0.3));
    // The spaces at both ends are deliberate. The unit button supplies its own text after them,
    // and the saved label has lost only the leading one.
    type("Exempel: R1 = 4,7 kΩ · mät här…", u" R1 = 4,7 "_s);
    click("kΩ");
    snap(u"annotation_text"_s);
    click("Lägg till");
    see("2 markeringar");
    click("Redigera vald text");
    click("±");
    click("Spara");
    click("Markera / flytta");
    snap(u"annotation_editor"_s);
    // Cancelling the question must leave both markings, or the label looked up below would be
    // missing.
    click("Rensa alla markeringar");
    click("Avbryt");
    click("Spara markeringar");
    const QString json = await(std::move(result)).value();
    // The ellipse passed in keeps index 0 and the new text follows at 1. Had it been lost, value()
    // would give a default marking and the checks would fail without a crash.
    const WorkshopAnnotation label = WorkshopAnnotation::decodeList(json).value(1);
    EXPECT_EQ(label.text, u"R1 = 4,7 kΩ±"_s);
    EXPECT_EQ(label.color, 0xFFFFCC00);
    EXPECT_NEAR(label.points.value(0).y(), 0.3, 0.01);

    // Clearing and saving gives an empty list, while clearing and discarding gives no value at
    // all, so a caller can tell "remove all" from "change nothing".
    for (const bool save : {true, false}) {
        auto cleared = showProjectImageAnnotator(host(), board, json);
        click("Rensa alla markeringar");
        click("Rensa");
        click(save ? "Spara markeringar" : "Tillbaka");
        if (!save)
            click("Kasta");
        EXPECT_EQ(await(std::move(cleared)), save ? std::optional(u"[]"_s) : std::nullopt);
    }
}

TEST_F(Viewers, TheEditorsBackArrowAsksBeforeItDropsAMarkingThatIsNotSaved)
{
    // With nothing drawn the back arrow closes at once; a question here would leave the await
    // hanging on an answer.
    auto untouched = showProjectImageAnnotator(host(), board, {});
    see("0 markeringar");
    click("Tillbaka");
    EXPECT_EQ(await(std::move(untouched)), std::nullopt);

    auto drawn = showProjectImageAnnotator(host(), board, {});
    click("Rektangel");
    auto* canvas = widget<AnnotationCanvas>();
    dragAt(canvas, at(canvas->photoRect(), 0.2, 0.1), at(canvas->photoRect(), 0.6, 0.7));
    see("1 markeringar");
    click("Tillbaka");
    // Declining the question keeps both the editor and the marking, so the next press of the arrow
    // has to ask again.
    click("Avbryt");
    see("1 markeringar");
    click("Tillbaka");
    click("Kasta");
    EXPECT_EQ(await(std::move(drawn)), std::nullopt);
}

TEST_F(Viewers, TourOfTheViewerHandsOverAfterClosing)
{
    int published = 0;
    auto viewing = openProjectImageViewer(host(),
        {
            .bytes = board,
            .caption = u"Nätdelens ovansida"_s,
            .imageKind = u"general"_s,
            .annotationsJson = uR"([{"type": "arrow", "points": [[0.7, 0.6], [0.45, 0.45]]}])"_s,
            .onAnalyze = [] { ADD_FAILURE(); },
            .onPublishDummies = [&] { published += !shows("Nätdelens ovansida"); },
            .onAnnotationsSaved = [](const QString&) {},
        });
    snap(u"image_viewer"_s);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {50, 50}, {50, 50});
    QApplication::sendEvent(widget<ZoomView>(), &rightClick);
    snap(u"image_viewer_menu"_s);
    pick(u"Publicera till dummies"_s);
    await(std::move(viewing));
    EXPECT_EQ(published, 1);
}

TEST_F(Viewers, FailuresAreShownWhereTheyAreToldAndTheOriginalCanStillBeSaved)
{
    // The bytes are no image and the save callback throws, so showing, copying, drawing and saving
    // markings each meet a failure in one visit.
    auto viewing = openProjectImageViewer(
        host(), {.bytes = "trasig", .annotationsJson = u"[{}]"_s, .onAnnotationsSaved = [](const QString&) {
                     throw Error(u"Nej"_s);
                 }});
    see("Kunde inte öppna bilden");
    press(QKeySequence::Copy);
    seeMessage(containing(u"Kunde inte kopiera bilden: "_s));
    sandbox.clock.advance(10s);
    seeGone(containing(u"Kunde inte kopiera bilden: "_s));
    // A save that fails, in drawing the markings or on the disk, says nothing, and nothing is said to be saved.
    sandbox.pickers.willPick(createFolder(sandbox.path(u"en mapp"_s)));
    // The picked path is an existing folder, so the original's bytes cannot be written there
    // either.
    for (const QString& entry : {u"Spara som…"_s, u"Spara originalbild som…"_s}) {
        SCOPED_TRACE(entry.toStdString());
        select("Spara", entry);
        settle();
        EXPECT_EQ(snackTexts(), QStringList());
    }

    click("Redigera markeringar");
    click("Ångra senaste");
    see("Kunde inte öppna bilden");
    click("Spara markeringar");
    seeMessage("Kunde inte spara markeringar: Exception: Nej");
    // The editor stays with what was changed, and asks before it is left.
    click("Tillbaka");
    click("Kasta");
    EXPECT_TRUE(shows("Redigera markeringar"));

    // Saving the original needs no decoding: the unreadable bytes must come out unchanged.
    sandbox.pickers.willPick(sandbox.path(u"ut.jpg"_s));
    select("Spara", u"Spara originalbild som…"_s);
    see(containing(u"Sparad: "_s));
    EXPECT_EQ(readFile(sandbox.path(u"ut.jpg"_s)), "trasig");
}

TEST_F(Viewers, TourOfTheGalleryLoadsEachPageOnceAndOnlyWhenShown)
{
    QList<int> loads;
    QList<SwipeGalleryItem> items;
    for (int page = 0; page < 4; ++page) {
        // The page number is copied because the loop variable moves on before the loader runs; the
        // list of loads is shared by reference.
        const auto loader = [&, page] {
            loads.append(page);
            return page == 2 ? throw Error(u"Borta"_s) : ready(board);
        };
        items.append({.loader = loader, .title = u"Nätdel"_s, .caption = u"Kondensatorn buktar"_s});
    }
    // A start index past the end is brought back to the last page: 7 of four pages shows "4 / 4".
    auto viewing = openSwipeImageGallery(host(), items, 7);
    see("4 / 4");
    settle();
    // From index 3, Right has nowhere to go, Left reaches 2, Right returns to 3 and Left ends on
    // 2, the page whose loader throws.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_Left}) {
        press(key);
        settle();
    }
    see("Exception: Borta");
    auto* view = widget<GalleryPageView>();
    dragAt(view, {300, 200}, {400, 200});
    see("2 / 4");
    EXPECT_FALSE(shows("Nästa bild"));
    // The arrow button was not shown until the mouse moved near the edge.
    QTest::mouseMove(rootWidget().windowHandle(), QPoint(rootWidget().width() - 20, 300));
    click("Nästa bild");
    see("3 / 4");
    click("Bild 2");
    snap(u"swipe_gallery"_s);
    // Index 2 was visited three times, yet its failed load was not repeated, and index 0 was never
    // shown and so never loaded.
    EXPECT_EQ(loads, QList({3, 2, 1}));

    const QPoint point(400, 300);
    // Remembers which spot of the picture lies under the pointer; zooming must keep it there to
    // within a pixel.
    const QPointF under = view->toContent(point);
    QTest::mouseDClick(view, Qt::LeftButton, {}, point);
    see("2 / 4 · zoomad");
    EXPECT_LT((view->toView(under) - point).manhattanLength(), 1);
    // While zoomed, the arrow key, Escape and a drag must neither turn the page nor close the
    // gallery; the next double-click still finds page 2.
    press(Qt::Key_Left);
    press(Qt::Key_Escape);
    dragAt(view, {300, 200}, {400, 200});
    EXPECT_FALSE(shows("Kondensatorn buktar"));
    QTest::mouseDClick(view, Qt::LeftButton, {}, point);
    see("2 / 4");
    press(Qt::Key_Escape);
    await(std::move(viewing));
    // The temporary files may go a little after the gallery has closed, so this waits instead of
    // checking once.
    waitUntil([&] { return listFolder(sandbox.folders.temporary()).isEmpty(); });
}

TEST(GallerySwipe, NeedsDistanceOrSpeed)
{
    // A swipe counts from a distance of 90 or a speed of 950, both included; -89 with -949 just
    // misses both. Leftward is negative and goes forward, 1. When the two disagree, speed decides:
    // 120 with -1200 gives 1.
    const struct {
        double distance, velocity;
        int direction;
    } cases[] = {{-89, -949, 0}, {-90, 0, 1}, {-20, -1000, 1}, {100, 0, -1}, {120, -1200, 1}, {20, 950, -1}};
    for (const auto& each : cases)
        EXPECT_EQ(swipeDirection(each.distance, each.velocity), each.direction) << each.distance;
}

TEST_F(Viewers, TourOfThePublishDialogKeepsTheOrderOfSelection)
{
    // With no pictures to choose from the dialog answers with no value, without a click.
    EXPECT_EQ(await(showDummiesPublishDialog(host(), {}, u"Titel"_s, u"a"_s)), std::nullopt);
    const PictureSource thumbnail = PictureSource::bytes(board);
    auto result = showDummiesPublishDialog(
        host(), {{"a", "Före", thumbnail}, {"b", "Under", thumbnail}, {"c", "Efter", thumbnail}}, u" "_s, u"a"_s);
    // A title of one space counts as empty, so publishing is held back.
    click("Publicera");
    see("Skriv en rubrik.");
    // Every tap on a tile clears the line, also one that leaves the last picture chosen.
    click("Före");
    see("1 valda");
    seeGone("Skriv en rubrik.");
    click("Publicera");
    see("Skriv en rubrik.");
    // The choice starts as a. Adding b and c lets a be dropped, leaving b, c; choosing it again
    // below puts it last, giving b, c, a.
    for (const char* tile : {"Under", "Efter", "Före"})
        click(tile);
    seeGone("Skriv en rubrik.");
    type("Rubrik / vad visar objektet?", u" Buktande kondensator "_s);
    select("Kategori", u"Mätning"_s);
    snap(u"publish_dialog"_s);
    click("Före");
    click("Publicera");
    EXPECT_EQ(await(std::move(result)), DummiesPublishDraft({"Buktande kondensator", "Mätning", "", {"b", "c", "a"}}));
}

} // namespace dizur
