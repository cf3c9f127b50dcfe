/*
 * Photographs the requested sides one after another, with a review of each picture before it
 * counts. The state is carried mainly by m_pending: empty means live image, a path means that
 * photo is under review, and buttons, texts and the F9 key all follow it. Approving stores the
 * photo under the current side, updates the dialog's result and moves on; skipping moves on
 * without storing. From the second side on, or when a single side is asked for, the opposite
 * side's photo is loaded as a guide over the live image. Opening a camera and taking a picture
 * share m_busy.
 */
#include "screens/pcb/pcb_camera_capture_dialog.h"

#include "core/files.h"
#include "widgets/kit/kit.h"
#include "widgets/media/photo_stage.h"

namespace dizur {

namespace {

// Takes a pointer so that the text follows the slider; the value pointed to must outlive the view.
// 0.347 is shown as 35%.
View percentOf(const double* fraction)
{
    return text([fraction] { return intText(std::lround(*fraction * 100)) + u'%'; }).width(40);
}

} // namespace

// Closing without an approved photo gives an empty map, so callers need no separate case for
// cancelling.
Task<PcbPhotoPaths> PcbCameraCaptureDialog::capture(
    Surface* opener, std::optional<QString> otherPhoto, QList<PcbSide> sides)
{
    const auto accepted = co_await opener->open<PcbCameraCaptureDialog>(otherPhoto, sides);
    co_return accepted.value_or(PcbPhotoPaths());
}

PcbCameraCaptureDialog::PcbCameraCaptureDialog(std::optional<QString> otherPhoto, QList<PcbSide> sides)
    : m_otherPhoto(std::move(otherPhoto)), m_sides(std::move(sides))
{
    const auto headline = [this] {
        // The index counts from 0 and the text from 1: the first of two sides reads "(1/2)".
        return u"Fotografera "_s + (side() == PcbSide::Front ? u"ovansida"_s : u"undersida"_s) + u" ("_s
            + intText(m_sideIndex + 1) + u'/' + intText(m_sides.size()) + u')';
    };
    setSize(1060, 760);
    setDismissible(false, true);
    setHandsOverWhenClosed();
    setBody(column().padding({24, 4}).of({
        row({
            icon(Icon::DeveloperBoard),
            heading(headline).grow(),
            iconButton(Icon::Close, u"Avsluta kameran"_s, [this] { close(); }),
        }),
        text([this] { return instruction(); }),
        text(&m_error).color(Tone::Warning),
        pictureArea(),
        guideControls(),
        actionRow(),
    }));
    // Both keys run the same step, whose meaning depends on whether a photo is under review.
    for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F10})
        onKey(key, [this] { return pedal(); });
}

Condition PcbCameraCaptureDialog::reviewing() const
{
    return [this] { return !m_pending.isEmpty(); };
}

QString PcbCameraCaptureDialog::instruction() const
{
    if (!m_pending.isEmpty())
        return u"Granska fotot i stor storlek. Tryck F9 för att godkänna eller välj Ta om."_s;
    if (side() == PcbSide::Back)
        return u"Vänd kortet som en boksida runt en lodrät axel, behåll samma kant uppåt. Tryck F9 för att ta bilden."_s;
    return u"Placera kortets ovansida rakt mot kameran. Tryck F9 för att fotografera."_s;
}

View PcbCameraCaptureDialog::pictureArea()
{
    const auto camera = [this] { return m_camera.get(); };
    const auto guidePhoto = [this] { return m_guidePhoto.value_or(GuidePhoto()); };
    // The camera stays open during review, so a retake returns to the live image at once. Opening
    // and missing both mean no camera, and m_busy tells them apart.
    const auto isLive = [this] { return m_camera && m_pending.isEmpty(); };
    const auto isOpening = [this] { return !m_camera && m_busy; };
    const auto isMissing = [this] { return !m_camera && !m_busy; };
    const Views layers{
        make<GuidedCameraView>(camera, &m_mirrorLive, &m_guide, guidePhoto).visibleWhen(isLive),
        picture([this] { return PictureSource::file(m_pending); }).visibleWhen(reviewing()),
        spinner().align(Qt::AlignCenter).visibleWhen(isOpening),
        text(u"Ingen kamerabild"_s).align(Qt::AlignCenter).visibleWhen(isMissing),
    };
    return stage(layers).radius(8);
}

View PcbCameraCaptureDialog::guideControls()
{
    using Mirroring = PhotoGuide::Mirroring;
    // No outline yet has two causes: without a guide photo it is still loading, and with one the
    // search found nothing, so the photo itself is shown instead.
    const auto outlineNote = [this] {
        if (!m_guide.asOutline || (m_guidePhoto && m_guidePhoto->outline))
            return QString();
        return m_guidePhoto ? u"Ingen tydlig kontur hittades – visar fotomallen."_s : u"Letar kretskortskontur…"_s;
    };
    const QList<Option<Mirroring>> mirrorings{
        {Mirroring::Book, u"Vänd som bok (↔)"_s},
        {Mirroring::Vertical, u"Vänd upp/ned (↕)"_s},
        {Mirroring::None, u"Ingen spegling"_s},
    };
    const View mirroring = dropdown(u"Mallens spegling"_s, m_guide.mirroring, mirrorings).notInput().width(210);
    // Hidden while there is nothing to lay over the image, as for the first of two sides.
    return column()
        .gap(4)
        .visibleWhen([this] { return m_pending.isEmpty() && !m_guidePath.isEmpty(); })
        .of({
            row({
                filterChip(u"Fotomall"_s, m_guide.shown),
                row()
                    .grow()
                    .visibleWhen(&m_guide.shown)
                    .of({
                        segmented(m_guide.asOutline, {{false, u"Svagt foto"_s}, {true, u"Kontur"_s}}),
                        icon(Icon::Opacity),
                        slider(u"Mallens synlighet"_s, m_guide.opacity, 0.1, 0.85).grow(),
                        percentOf(&m_guide.opacity),
                    }),
            }),
            wrap()
                .visibleWhen(&m_guide.shown)
                .of({
                    mirroring,
                    filterChip(u"Fyll kameraytan"_s, m_guide.cover),
                    filterChip(u"Finjustera mall"_s, m_fineTuning),
                    caption(outlineNote),
                }),
            fineTuning(),
            caption(u"Mallen visas bara i livebilden. Fyll kameraytan beskär vid olika bildformat."_s),
        });
}

View PcbCameraCaptureDialog::fineTuning()
{
    // Resets only size, position and fill; opacity, mirroring and outline mode keep their
    // settings.
    const auto reset = [this] {
        m_guide.scale = 1;
        m_guide.offsetX = m_guide.offsetY = 0;
        m_guide.cover = true;
    };
    const auto labelled = [](const QString& label, double& value, double from, double to) {
        return row({text(label), slider(label, value, from, to).width(170)});
    };
    return wrap()
        .visibleWhen([this] { return m_guide.shown && m_fineTuning; })
        .of({
            labelled(u"Storlek"_s, m_guide.scale, 0.75, 1.5),
            percentOf(&m_guide.scale),
            labelled(u"Sidled"_s, m_guide.offsetX, -0.35, 0.35),
            labelled(u"Höjdled"_s, m_guide.offsetY, -0.35, 0.35),
            textButton(u"Återställ"_s, Icon::RestartAlt, reset).dense(),
        });
}

View PcbCameraCaptureDialog::actionRow()
{
    // Reads the index of the camera last opened, and opens another when one is chosen. The index
    // moves only after an opening that succeeds.
    const auto camera =
        bound([this] { return m_cameraIndex; }, [this](qsizetype index) { return selectCamera(index); });
    const auto cameras = [this] {
        QList<Option<qsizetype>> options;
        // The list's size before each append is the camera's position: 0 for the first, 1 for the
        // second. This is the index that selectCamera expects.
        for (const CameraInfo& each : std::as_const(m_cameras))
            options.append({options.size(), each.name});
        return options;
    };
    const auto canSwitch = [this] { return m_cameras.size() > 1 && m_pending.isEmpty(); };
    const auto skipLabel = [this] { return isLastSide() ? u"Hoppa över / klar"_s : u"Hoppa över denna sida"_s; };
    return wrap()
        .alignItems(Qt::AlignRight)
        .of({
            dropdown(u"Kamera"_s, camera, cameras).notInput().width(220).disabledWhen(m_busy).visibleWhen(canSwitch),
            filterChip(u"Spegelvänd endast livebilden"_s, m_mirrorLive).hiddenWhen(reviewing()),
            filledButton(u"Ta bild · F9"_s, Icon::PhotoCamera, [this] { return takePhoto(); })
                .disabledWhen(m_busy)
                .hiddenWhen(reviewing()),
            outlinedButton(skipLabel, [this] { next(); }).disabledWhen(m_busy).hiddenWhen(reviewing()),
            outlinedButton(u"Ta om"_s, Icon::Refresh, [this] { retake(); })
                .disabledWhen(m_busy)
                .visibleWhen(reviewing()),
            filledButton(u"Godkänn · F9"_s, Icon::Check, [this] { accept(); })
                .disabledWhen(m_busy)
                .visibleWhen(reviewing()),
            cancelButton(u"Avsluta"_s),
        });
}

Task<> PcbCameraCaptureDialog::start()
{
    // Runs beside the camera search, so a slow guide photo does not delay the live image.
    run(loadGuide());
    const auto busy = m_busy.hold();
    try {
        m_cameras = co_await Cameras::get().list();
    } catch (const Error& error) {
        m_error = u"Kameran kunde inte öppnas: "_s + error.message();
        co_return;
    }
    if (m_cameras.isEmpty())
        m_error = u"Ingen kamera hittades."_s;
    else if (isShown())
        co_await selectCamera(0);
}

Task<> PcbCameraCaptureDialog::selectCamera(qsizetype index)
{
    const auto busy = m_busy.hold();
    m_error.clear();
    // Dropped before the new one is opened, which also lets the picture area show the spinner. On
    // failure no camera is left, and the error line tells why.
    m_camera.reset();
    try {
        const auto camera = co_await Cameras::get().open(m_cameras.at(index), CameraResolution::High, CameraSound::Off);
        // The dialog may have closed during the opening; the new camera is then let go with the
        // local variable instead of being kept.
        if (!isShown())
            co_return;
        m_cameraIndex = index;
        m_camera = camera;
    } catch (const Error& error) {
        m_error = u"Kunde inte starta kameran: "_s + error.message();
    }
}

Task<> PcbCameraCaptureDialog::pedal()
{
    // One key does both steps: the first press takes the picture, the next approves it. A press
    // while a picture is being taken finds m_pending still empty and ends in takePhoto's busy
    // check.
    if (m_pending.isEmpty())
        return takePhoto();
    accept();
    return ready();
}

Task<> PcbCameraCaptureDialog::takePhoto()
{
    // A reference of its own keeps the camera alive until the picture is done, even if m_camera is
    // reset during the wait.
    const std::shared_ptr<Camera> camera = m_camera;
    if (m_busy || !camera)
        co_return;
    const auto busy = m_busy.hold();
    try {
        // Assigned only on success; after an error m_pending stays empty and the live image
        // remains.
        m_pending = co_await camera->takePicture();
    } catch (const Error& error) {
        m_error = u"Fotograferingen misslyckades: "_s + error.message();
    }
}

void PcbCameraCaptureDialog::accept()
{
    // Stored before next() changes what side() answers. The exchange empties m_pending as well,
    // which brings back the live image for the next side.
    m_accepted.insert(side(), std::exchange(m_pending, {}));
    // Set after each approval and not just at the end, so closing the dialog at the second side
    // still hands over the first.
    setResult(m_accepted);
    next();
}

void PcbCameraCaptureDialog::retake()
{
    // Clears the path as the rejected file is removed, so the review view no longer refers to it.
    tryRemove(std::exchange(m_pending, {}));
}

void PcbCameraCaptureDialog::next()
{
    // Skipping the last side ends the dialog as approving it does; what was approved before
    // remains the result.
    if (isLastSide())
        return close();
    ++m_sideIndex;
    run(loadGuide());
}

QString PcbCameraCaptureDialog::guidePath() const
{
    // The first of several sides gets no guide, even if the caller sent a photo of the other side.
    if (m_sides.size() > 1 && m_sideIndex == 0)
        return {};
    const PcbSide other = side() == PcbSide::Back ? PcbSide::Front : PcbSide::Back;
    // A photo approved in this session goes before the caller's. With front and back asked for,
    // the back is guided by the new front, or by the caller's photo if the front was skipped.
    const QString path = m_accepted.value(other, m_otherPhoto.value_or(QString()));
    return fileExists(path) ? path : QString();
}

Task<> PcbCameraCaptureDialog::loadGuide()
{
    const QString path = m_guidePath = guidePath();
    // Cleared before loading, so the former side's guide is not drawn over the new side.
    m_guidePhoto.reset();
    if (path.isEmpty())
        co_return;
    const GuidePhoto photo = co_await GuidePhoto::load(path);
    // The side may have changed during the load, and m_guidePath with it. A late result for the
    // former path is then dropped.
    if (path == m_guidePath)
        m_guidePhoto = photo;
}

} // namespace dizur
