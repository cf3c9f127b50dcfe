/*
 * Drives the camera dialog by buttons, keys and foot pedal, with faked cameras and clipboard, and
 * checks what its caller gets. Each journey opens a dialog, holds on to the returned task while it
 * clicks, and awaits it once the dialog has been led to its end. A photo goes from live to frozen
 * to accepted, and the fake cameras list the pictures taken. Time passes on the sandbox clock,
 * which the tests move by hand for the pedal's bounce guard and the recording times.
 */
#include "core/text.h"
#include "driver/ui_test.h"
#include "services/media/annotation_sidecar.h"
#include "support/fake_camera.h"
#include "support/fake_clipboard.h"
#include "widgets/media/annotation_canvas.h"
#include "widgets/media/camera_preview.h"
#include "widgets/media/photo_source_dialog.h"

#include <QApplication>

namespace dizur {

class CameraJourney : public UiTest {
protected:
    // These two texts tell the states apart; waiting for one with see() is how a journey knows
    // that the dialog has got there.
    static constexpr auto live = "Live · fotpedal = ta bild (F9/F10/Enter/Space)";
    static constexpr auto frozen = "Fryst bild · fotpedal igen = godkänn och spara";

    // Moves the clock on first by 300 ms, the gap at which a press counts again. Without it, two
    // calls in a row would pass for one bouncing press.
    void pedal(Qt::Key key = Qt::Key_F9)
    {
        sandbox.clock.advance(300ms);
        press(key);
        settle();
    }

    // Waits for the live picture first, because on a frozen one the pedal accepts the photo
    // instead of taking a new one.
    void shoot()
    {
        see(live);
        pedal();
        see(frozen);
    }

    // Needs the marking editor open. The drag ends in the middle of the canvas, so the arrow's tip
    // lies at the centre of the photo.
    void drawArrowAndSave()
    {
        click("Pil");
        auto* canvas = widget<AnnotationCanvas>();
        const QPoint middle = canvas->rect().center();
        dragAt(canvas, middle + QPoint(150, 100), middle);
        click("Spara markeringar");
    }

    // The callback captures the fixture and fills its list, so the options must not be used after
    // the test.
    CameraOptions withVideo()
    {
        return {.enableVideo = true,
            .onVideoCaptured = [this](const WorkshopVideoCapture& video) { videos.append(video); }};
    }

    FakeCameras cameras;
    FakeClipboard clipboard;
    QList<WorkshopVideoCapture> videos;
};

TEST_F(CameraJourney, TourGivesTheCallerAMarkedPhotoWithItsSidecar)
{
    // A second camera gives the dialog a choice, which is locked while a picture is frozen.
    cameras.names.append(u"Mikroskop"_s);
    std::optional<DummiesPublishDraft> published;
    auto result = WorkshopCameraDialog::captureMany(host(), u"Projektkamera"_s, 12,
        {.enableVideo = true, .onPublishDummies = [&](const DummiesPublishDraft& draft) { published = draft; }});
    shoot();
    EXPECT_FALSE(isEnabled("Kamera"));
    click("Markera bilden");
    drawArrowAndSave();
    see(frozen);
    snap(u"camera_frozen"_s);

    press(QKeySequence::Copy);
    waitUntil([&] { return clipboard.image.has_value(); });
    // Just beside the photo's centre, where drawArrowAndSave() puts the tip.
    const QColor atTip = clipboard.image->pixelColor(321, 241);
    EXPECT_GT(atTip.red(), atTip.green()) << "the copy carries the arrow";

    // The photo is frozen, so this press accepts it and puts it in the tray with its "Markerad"
    // label.
    pedal();
    see("Markerad");
    snap(u"camera"_s);
    click("Publicera till dummies");
    click("Publicera");
    see(containing(u"Dummies-publiceringen är registrerad"_s));
    EXPECT_EQ(published.value().imageIds, cameras.pictures);

    click("Använd 1");
    EXPECT_EQ(await(std::move(result)), cameras.pictures);
    // The dialog returns plain paths; the markings are found through the sidecar that belongs to
    // the path.
    const WorkshopAnnotations stored = WorkshopAnnotation::decodeList(annotationsForPath(cameras.pictures[0]).value());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].type, AnnotationType::arrow);
    // The camera has to be released by the time the caller has its photos.
    EXPECT_EQ(cameras.openCount(), 0);
}

TEST_F(CameraJourney, ThePedalWorksWhateverHasFocusAndIgnoresRepeatAndBounce)
{
    auto result = WorkshopCameraDialog::captureMany(host(), u"Foto"_s, 2);
    see(live);
    // Space would normally press the focused close button; the dialog has to take the key as a
    // pedal before that.
    see("Stäng")->setFocus();
    press(Qt::Key_Space);
    see(frozen);
    // 299 ms is still a bounce. After a further second the time would do, and it is the
    // auto-repeat flag, the last argument of the event below, that makes the key be ignored.
    sandbox.clock.advance(299ms);
    press(Qt::Key_F9);
    sandbox.clock.advance(1s);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, {}, true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    settle();
    EXPECT_TRUE(shows(frozen));

    // F10 accepts the first photo, Return takes the second, Enter accepts it, and F9 meets the
    // limit of 2.
    for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F9})
        pedal(key);
    see("Använd 2");
    EXPECT_EQ(cameras.pictures.size(), 2) << "a press at the limit does nothing";
    press(Qt::Key_Escape);
    EXPECT_EQ(await(std::move(result)), cameras.pictures);
}

TEST_F(CameraJourney, RetakingRemovingAndClosingDeleteThePhotoWithItsSidecar)
{
    auto result = WorkshopCameraDialog::captureMany(host(), u"Foto"_s);
    // Retakes a frozen photo, removes an accepted one, and closes with one still frozen. Closing
    // comes last because it ends the dialog.
    for (const QStringList& clicks : {QStringList{"Ta om"}, {"Spara / godkänn", "Ta bort bilden"}, {"Stäng"}}) {
        shoot();
        click("Markera bilden");
        drawArrowAndSave();
        for (const QString& button : clicks)
            click(button);
        // An empty folder shows that neither the photo nor its sidecar stayed behind.
        EXPECT_TRUE(listFolder(parentPath(cameras.pictures.last())).isEmpty()) << clicks.last();
    }
    EXPECT_TRUE(await(std::move(result)).isEmpty());
}

TEST_F(CameraJourney, TourOfARecordingAcceptedAndMarkedPhotosAndThePicturesChosenToPublishNotDroppedUnasked)
{
    CameraOptions options = withVideo();
    options.onPublishDummies = [](const DummiesPublishDraft&) {};
    auto result = WorkshopCameraDialog::captureMany(host(), u"Foto"_s, 12, options);
    click("Spela in video");
    see("REC 00:00");
    EXPECT_TRUE(closingAsks()) << "the recording under way";
    click("Stoppa videoinspelning");
    see(containing(u"Arbetsvideon är sparad"_s));
    EXPECT_EQ(videos.size(), 1);
    shoot();
    pedal();
    EXPECT_TRUE(closingAsks()) << "the accepted photo is not handed over yet";
    shoot();
    click("Markera bilden");
    drawArrowAndSave();
    see(frozen);
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    snap(u"camera_frozen_marked_asks"_s);
    click("Avbryt");
    see(frozen);
    EXPECT_TRUE(closingAsks());
    pedal();
    see("Använd 2");

    click("Publicera till dummies");
    // The photo accepted last is chosen from the start. As nothing has been changed yet, Escape
    // leaves without asking; it asks below, once picture 1 has been added.
    see("1 valda");
    press(Qt::Key_Escape);
    seeGone("1 valda");
    click("Publicera till dummies");
    click("Kamerabild 1");
    see("2 valda");
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    click("Avbryt");
    see("2 valda");
    EXPECT_TRUE(closingAsks());
    // Belongs to the publishing choice itself and drops it without asking, unlike the "Avbryt"
    // before, which only answered the question.
    click("Avbryt");
    seeGone("2 valda");
    // Escape hands the accepted photos over, as "Stäng" does.
    press(Qt::Key_Escape);
    EXPECT_EQ(await(std::move(result)).size(), 2);
}

TEST_F(CameraJourney, SingleReviewStaysOpenSoThatTheTrayCanAct)
{
    auto result = WorkshopCameraDialog::captureOne(host(), u"Foto"_s, {.enableAnnotations = true});
    shoot();
    pedal();
    {
        // The disk is full within this block alone, so the same editor can save its arrow right
        // after it.
        const FullDisk full;
        click("Markera senaste");
        drawArrowAndSave();
        see(containing(u"Kunde inte spara markeringar: "_s));
        // The editor stays with the arrow drawn, for another press once the disk takes it.
        see("1 markeringar");
        EXPECT_FALSE(fileExists(annotationSidecarPath(cameras.pictures.last())));
    }
    click("Spara markeringar");
    see("Markerad");
    EXPECT_TRUE(fileExists(annotationSidecarPath(cameras.pictures.last())));
    click("Markera");
    click("Ångra senaste");
    // With its single arrow undone the list is empty. Saving that removes the sidecar and the
    // label instead of storing an empty list.
    click("Spara markeringar");
    see(live);
    seeGone("Markerad");
    pedal();
    click("Använd bilden");
    EXPECT_EQ(await(std::move(result)), cameras.pictures.last());
    EXPECT_FALSE(fileExists(annotationSidecarPath(cameras.pictures.last())));
}

TEST_F(CameraJourney, TourOfTheSourceDialogLeadsToAFileOrTheCamera)
{
    auto file = pickPhoto(host(), u"Komponentbild"_s, u"Fotografera komponent"_s);
    see("Bildfil");
    snap(u"photo_source"_s);
    const QString picked = sandbox.makeFile(u"a.png"_s, samplePng());
    // The answer is laid ready before the click that asks for it.
    sandbox.pickers.willPick(picked);
    click("Bildfil");
    EXPECT_EQ(await(std::move(file)), picked);

    auto photo = pickPhoto(host(), u"Komponentbild"_s, u"Fotografera komponent"_s);
    click("Kamera");
    auto* preview = widget<CameraPreview>();
    const QRectF area = preview->pictureRect();
    // Worked out from the drawn picture's rectangle, so the window's size does not matter. In a
    // mirrored preview the dark chip would lie 34 % across instead of 66 %.
    const QPoint chipOnTheRight = (area.topLeft() + QPointF(area.width() * 0.66, area.height() * 0.4)).toPoint();
    EXPECT_EQ(preview->grab().toImage().pixel(chipOnTheRight), 0xFF151515) << "the preview is mirrored";
    click("Ta bild");
    click("Spara / godkänn");
    EXPECT_EQ(await(std::move(photo)), cameras.pictures.value(0));
    // One opening in all: the dialog does not reopen the camera on its way, and it leaves the
    // sound off for a mere photo.
    EXPECT_EQ(
        cameras.openings, QList<FakeCameras::Opening>({{u"Bänkkamera"_s, CameraResolution::High, CameraSound::Off}}));
}

TEST_F(CameraJourney, TourRecoversFromAMissingOrBrokenCamera)
{
    cameras.names.clear();
    auto result = WorkshopCameraDialog::captureOne(host(), u"Foto"_s);
    see("Exception: Ingen kamera hittades. Kontrollera USB-kameran och Windows kamerabehörighet.");
    snap(u"camera_missing"_s);
    // Without a camera the pedal has nothing to take, and the dialog stays usable for the retry
    // below.
    pedal();

    cameras.names = {u"Trasig"_s, u"Hel"_s};
    cameras.failures.open = u"Upptagen"_s;
    click("Försök igen");
    see("Exception: Upptagen");
    // Replaces the whole set of failures, so opening works again and just the picture fails. It
    // has to come before the selection, which opens the other camera.
    cameras.failures = {.picture = u"Ingen bild"_s};
    select("Kamera", u"Hel"_s);
    see(live);
    pedal();
    see("Kunde inte ta bilden: Exception: Ingen bild");
    EXPECT_EQ(cameras.openings.last().name, u"Hel"_s);
    click("Stäng");
    EXPECT_EQ(await(std::move(result)), std::nullopt);
}

TEST_F(CameraJourney, TourOfRecordingHandsEachVideoOverWithItsOwnMarkers)
{
    // A refused microphone is reported but does not stop the recording, which goes on without
    // sound.
    cameras.failures.microphone = u"Nekad"_s;
    auto result = WorkshopCameraDialog::captureMany(host(), u"Arbetsvideo"_s, 20, withVideo());
    see(containing(u"Mikrofonen kunde inte startas."_s));
    click("Spela in video");
    see("Utan ljud");
    // While recording, the pedal sets a marker instead of taking a photo. These 1200 ms and the
    // 300 inside pedal() put it at 1500, shown as 00:01. The button adds the second marker at the
    // same time, and one more second makes the video 2500 long, shown as 00:02.
    sandbox.clock.advance(1200ms);
    pedal();
    see("Markör 1 · 00:01");
    click("Skapa markör / timestamp");
    sandbox.clock.advance(1s);
    see("2 markörer");
    see("REC 00:02");
    snap(u"camera_recording"_s);
    click("Stoppa videoinspelning");
    see("Arbetsvideon är sparad utan ljud och 2 markörer.");
    EXPECT_NEAR(videos.at(0).durationMs, 2500, 10);
    EXPECT_NEAR(videos[0].markers.at(1).timeMs(), 1500, 10);
    EXPECT_EQ(videos[0].markers[1].label(), u"Markör 2"_s);

    shoot();
    pedal();
    click("Spela in video");
    see("REC 00:00");
    // Pressed with the recording still running: it is ended and handed over before the dialog is
    // done, and the first video's markers are not carried into it.
    click("Använd 1");
    EXPECT_EQ(await(std::move(result)).size(), 1);
    ASSERT_EQ(videos.size(), 2) << "closing does not lose the recording";
    EXPECT_TRUE(videos[1].markers.isEmpty());
}

TEST_F(CameraJourney, AFailedRecordingLeavesItIdle)
{
    // The recording itself succeeds with these options, but handing it over throws.
    const CameraOptions refusing = {
        .enableVideo = true, .onVideoCaptured = [](const auto&) { throw Error(u"lagra"_s); }};
    auto result = WorkshopCameraDialog::captureMany(host(), u"Video"_s, 1, refusing);
    cameras.failures.startRecording = u"starta"_s;
    click("Spela in video");
    see("Videoinspelningen misslyckades: Exception: starta");
    // The first round fails while stopping. The second has an empty failure, so the camera stops
    // properly and the error comes from the callback, "lagra". That a new recording can start each
    // time shows that the failure before left the dialog idle.
    for (const QString& failure : {u"stoppa"_s, QString()}) {
        cameras.failures = {.stopRecording = failure};
        click("Spela in video");
        see("Ljud");
        click("Stoppa videoinspelning");
        see(u"Videoinspelningen misslyckades: Exception: "_s + orElse(failure, u"lagra"_s));
        see(live);
    }
}

} // namespace dizur
