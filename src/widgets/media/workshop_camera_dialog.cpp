/*
 * Shows a live camera picture in a dialog, freezes a shot for approval and returns the paths of
 * the approved photos. One shutter action, shared by the pedal's keys and the photo button, takes
 * a shot, accepts the frozen one, or sets a marker while a video records. Connection, shots and
 * recording are separate members, and the views read them through lambdas, so what is shown
 * follows their state. Closing stops a recording first, then drops the frozen shot and sets the
 * result. The two static functions at the end open the dialog for one photo or for many.
 */
#include "widgets/media/workshop_camera_dialog.h"

#include "widgets/kit/kit.h"
#include "widgets/media/camera_connection.h"
#include "widgets/media/camera_preview.h"
#include "widgets/media/camera_shots.h"
#include "widgets/media/photo_stage.h"
#include "widgets/media/video_recording.h"

namespace dizur {
namespace {

/// A pedal's contact may bounce.
constexpr auto shutterDebounce = 300ms;

struct CameraSetup {
    QString title;
    bool multiple = false;
    int maxShots = 1;
    CameraOptions options;

    // Decides two things that must agree: whether the tray is built, and whether accepting a photo
    // finishes the dialog at once. With default options and one photo it is false, so the first
    // accepted photo ends the dialog.
    bool showsTray() const
    {
        return multiple || options.enableAnnotations || options.enableVideo || options.onPublishDummies;
    }
};

/// Legible on the dark panel over a photo, whatever the theme.
ButtonView frozenCameraOutlineStyle(const ButtonView& button)
{
    return button.color(QColor(0xF5F5F5));
}

class CameraDialog : public DialogOf<QStringList> {
public:
    // The body reads m_setup and not the parameter, which has been moved from by then.
    explicit CameraDialog(CameraSetup setup) : m_setup(std::move(setup))
    {
        m_setup.multiple ? setSize(1180, 840) : setSize(1100, 800);
        setDismissible(false, false);
        onKey(Qt::Key_Escape, [this] { return leave(); });
        // Whichever of these keys the pedal sends, it takes the same path, with the same debounce
        // and busy check.
        for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F10, Qt::Key_Return, Qt::Key_Space})
            onKey(key, [this] { return shutterAction(); });
        onKey(QKeySequence::Copy, [this] { return m_shots.copyPending(); });

        const auto hasFailed = [this] { return !m_connection.error().isEmpty(); };
        // The tray's presence is settled once, from the constant setup, while the other conditions
        // are lambdas that follow the connection and the shots as they change.
        setBody(column().gap(0).of({
            header(),
            divider(),
            microphoneWarning(),
            loadingState().visibleWhen([this] { return m_connection.isLoading(); }),
            failure().visibleWhen(hasFailed),
            picturePane().visibleWhen([this] { return m_connection.camera(); }),
            onlyIf(m_setup.showsTray(), tray().hiddenWhen(isFrozen())),
        }));
    }

    /// A recording under way and the photos accepted and not yet handed over, which the window's close or a reload
    /// would lose, and a frozen photo that the user has marked, which Escape would discard too.
    bool hasUnsavedInput() const override
    {
        return m_video.isRecording() || holdsMarkedShot() || !m_shots.accepted().isEmpty() || Dialog::hasUnsavedInput();
    }

protected:
    Task<> start() override { return m_connection.open(); }

    // Refuses while work is under way. A running recording is stopped and awaited before the
    // result is set, and a shot that is still frozen is dropped, so only accepted photos are
    // returned. With two accepted and one frozen, the result holds two paths.
    Task<bool> mayClose() override
    {
        if (isBusy())
            co_return false;
        if (m_video.isRecording())
            co_await m_video.toggle();
        m_shots.discardPending();
        setResult(m_shots.accepted());
        co_return true;
    }

    // The recording is given up before the connection that it was constructed with is closed.
    void onClosed() override
    {
        m_video.abandon();
        m_connection.close();
    }

private:
    bool isBusy() const { return m_shots.isBusy() || m_video.busy(); }

    // A frozen photo without markings does not count, since it can simply be taken again. That is
    // why Escape asks nothing about it.
    bool holdsMarkedShot() const
    {
        const std::optional<QString>& frozen = m_shots.pending();
        return frozen && !m_shots.annotationsOf(*frozen).isEmpty();
    }

    /// Escape closes as "Stäng" does, handing the accepted photos over, and asks only before a marked photo goes.
    Task<> leave()
    {
        // The question is asked only when a marked photo is at stake. Declining it leaves the
        // dialog and the frozen photo as they were.
        if (holdsMarkedShot() && !co_await confirmDiscard(*this))
            co_return;
        co_await requestClose();
    }
    Condition whileBusy() const
    {
        return [this] { return isBusy(); };
    }
    Condition isFrozen() const
    {
        return [this] { return m_shots.pending(); };
    }
    Condition isRecording() const
    {
        return [this] { return m_video.isRecording(); };
    }
    Condition hasAccepted() const
    {
        return [this] { return !m_shots.accepted().isEmpty(); };
    }

    // The order of the branches is the rule: a recording takes the press as a marker, a frozen
    // shot is accepted, and only then is a new photo considered, up to maxShots. With maxShots at
    // 12 and 12 photos accepted, a further press does nothing in a dialog for many photos, while a
    // dialog for one explains what to remove.
    Task<> shutterAction()
    {
        // Ignored presses do not move the stored time, so the window runs from the last press that
        // counted. After one at 0 ms, a bounce at 120 ms is dropped and a press at 450 ms counts.
        // Without this, a bounce could accept a photo that nobody has looked at.
        const Timestamp now = nowLocal();
        // A clock that has been set back must not block the pedal.
        if (isBusy() || (m_lastShutterAt && now >= *m_lastShutterAt && now - *m_lastShutterAt < shutterDebounce))
            co_return;
        // Stored before the capture is awaited, so the window is measured from the press and not
        // from the end of the capture.
        m_lastShutterAt = now;
        if (m_video.isRecording())
            m_video.addMarker();
        else if (m_shots.pending())
            acceptPending();
        else if (m_shots.accepted().size() < m_setup.maxShots)
            co_await m_shots.capture(m_connection.camera());
        else if (!m_setup.multiple)
            showMessage(u"Ta bort den godkända bilden först om du vill ta en ny."_s);
    }

    // Shared by the pedal and the approve button. Without a tray there is nothing left to do after
    // the first accepted photo, so the dialog finishes with it; otherwise it stays open and the
    // photo appears in the tray.
    void acceptPending()
    {
        m_shots.acceptPending();
        if (!m_setup.showsTray() && !m_shots.accepted().isEmpty())
            finish(m_shots.accepted());
    }

    View header()
    {
        // A lambda and not a fixed text, since the name changes each time the button flips
        // m_mirrorPreview.
        const auto mirrorName = [this] {
            return m_mirrorPreview ? u"Spegelkorrigering är på – klicka för att vända previewn"_s
                                   : u"Spegelkorrigering är av – klicka för att vända previewn"_s;
        };
        return row()
            .padding({20, 0, 12, 12})
            .of({
                icon(Icon::Videocam),
                text(m_setup.title).size(16).bold().lines(2).grow(),
                recordingChips().visibleWhen(isRecording()),
                cameraChoice(),
                iconButton(Icon::Flip, mirrorName, [this] { m_mirrorPreview = !m_mirrorPreview; })
                    .selectedWhen(&m_mirrorPreview)
                    .disabledWhen(isRecording())
                    .disabledWhen(isFrozen()),
                iconButton(Icon::Close, u"Stäng"_s, [this] { return requestClose(); }).disabledWhen(whileBusy()),
            });
    }

    FlowView recordingChips()
    {
        return wrap({
            chip([this] { return u"REC "_s + recordingTimeText(m_video.elapsedMs()); }, Icon::FiberManualRecord)
                .color(Tone::ErrorContainer),
            chip([this] { return intText(m_video.markerCount()) + u" markörer"_s; }, Icon::Flag),
            chip([this] { return m_connection.hasSound() ? u"Ljud"_s : u"Utan ljud"_s; },
                [this] { return m_connection.hasSound() ? Icon::Mic : Icon::MicOff; }),
        });
    }

    View cameraChoice()
    {
        // An option's value is its position in the camera list, because the size is read before
        // the entry is appended: 0, 1, 2. That is the index which the connection is later opened
        // with.
        const auto options = [this] {
            QList<Option<qsizetype>> all;
            for (const CameraInfo& camera : m_connection.cameras())
                all.append({all.size(), camera.name});
            return all;
        };
        // Choosing the camera already in use returns a finished task and leaves the connection
        // alone, so the picture is not interrupted for nothing.
        const auto chosen = bound([this] { return m_connection.index(); },
            [this](qsizetype index) { return index == m_connection.index() ? ready() : m_connection.open(index); });
        return dropdown(u"Kamera"_s, chosen, options)
            .notInput()
            .width(280)
            .visibleWhen([this] { return m_connection.cameras().size() > 1; })
            .disabledWhen(
                [this] { return m_connection.isLoading() || m_video.isRecording() || m_shots.pending() || isBusy(); });
    }

    View microphoneWarning()
    {
        const View hide = textButton(u"Dölj"_s, [this] { m_connection.hideMicrophoneWarning(); });
        return banner(
            Tone::WarningContainer, Icon::MicOff, [this] { return m_connection.microphoneWarning(); }, hide)
            .radius(0);
    }

    // Trying again opens without an index, exactly as start() does.
    AnyView failure()
    {
        return centered(560,
            column()
                .gap(16)
                .alignItems(Qt::AlignHCenter)
                .of({
                    icon(Icon::VideocamOff).size(48).color(Tone::Outline),
                    text([this] { return m_connection.error(); }).centered().selectable(),
                    filledButton(u"Försök igen"_s, Icon::Refresh, [this] { return m_connection.open(); }),
                }));
    }

    // Tests the recording before the frozen shot, as shutterAction() does, so that the text names
    // what the next press will do. A change to the order there belongs here too.
    QString statusLine() const
    {
        if (m_video.isRecording())
            return u"Videoinspelning pågår · fotpedal = ny markör"_s;
        return m_shots.pending() ? u"Fryst bild · fotpedal igen = godkänn och spara"_s
                                 : u"Live · fotpedal = ta bild (F9/F10/Enter/Space)"_s;
    }

    PanelView picturePane()
    {
        // Runs again when the pending shot changes, swapping the live preview for the frozen photo
        // and back. The inner lambda copies `frozen`, because the reference ends with this call
        // while the view goes on reading the markings. The preview asks for the camera anew
        // instead of keeping a pointer, since another camera may be opened.
        const auto shown = [this](const std::optional<QString>& frozen) -> View {
            if (!frozen)
                return make<CameraPreview>([this] { return m_connection.camera().get(); }, &m_mirrorPreview);
            return annotatedPhoto(
                PictureSource::file(*frozen), [this, frozen] { return m_shots.annotationsOf(*frozen); },
                pictureFailure(u"Den frysta bilden kunde inte öppnas."_s));
        };
        const Qt::Alignment corner = Qt::AlignRight | Qt::AlignBottom;
        return stage({
            rebuildOn([this] { return m_shots.pending(); }, shown),
            padded(16, shade(0.68, text([this] { return statusLine(); }))).align(Qt::AlignLeft | Qt::AlignTop),
            padded(16, liveControls()).align(corner).hiddenWhen(isFrozen()),
            padded(16, reviewControls()).align(corner).visibleWhen(isFrozen()),
        });
    }

    // The photo button is disabled during a recording, so there shutterAction() sets markers only
    // through the keys. The marker button calls addMarker() directly and is not debounced.
    View liveControls()
    {
        const auto recordIcon = [this] { return m_video.isRecording() ? Icon::Stop : Icon::FiberManualRecord; };
        const auto recordName = [this] {
            return m_video.isRecording() ? u"Stoppa videoinspelning"_s : u"Spela in video"_s;
        };
        return row().gap(12).of({
            tonalIconButton(Icon::Flag, u"Skapa markör / timestamp"_s, [this] { m_video.addMarker(); })
                .visibleWhen(isRecording()),
            tonalIconButton(recordIcon, recordName, [this] { return m_video.toggle(); })
                .color(Tone::ErrorContainer)
                .sized(56, 56)
                .busyWhile(m_video.busy())
                .disabledWhen(m_shots.capturing())
                .visibleWhen(m_setup.options.enableVideo),
            tonalIconButton(Icon::PhotoCamera, u"Ta bild"_s, [this] { return shutterAction(); })
                .color(Tone::Primary)
                .sized(80, 80)
                .busyWhile(m_shots.capturing())
                .disabledWhen(isRecording()),
        });
    }

    // Approving goes through acceptPending(), as the pedal does, so both finish the dialog under
    // the same condition. The whole group is disabled while busy, so a shot cannot be dropped or
    // accepted in the middle of other work on it.
    View reviewControls()
    {
        const View buttons =
            wrap()
                .alignItems(Qt::AlignRight)
                .of({
                    serverOnly(m_setup.options.serverMode,
                        frozenCameraOutlineStyle(outlinedButton(u"Markera bilden"_s, Icon::Gesture,
                            [this] { return m_shots.annotate(m_shots.pending().value_or(QString())); }))),
                    frozenCameraOutlineStyle(outlinedButton(
                        u"Kopiera till urklipp"_s, Icon::ContentCopy, [this] { return m_shots.copyPending(); })),
                    frozenCameraOutlineStyle(
                        outlinedButton(u"Ta om"_s, Icon::Refresh, [this] { m_shots.discardPending(); })),
                    filledButton(u"Spara / godkänn"_s, Icon::Check, [this] { acceptPending(); }),
                });
        return shade(0.82, buttons).padding(12).disabledWhen(whileBusy());
    }

    // Thumbnails and the hint text take turns on the same condition, hasAccepted(). The button for
    // marking the latest photo depends on it too: last() needs a list that is not empty.
    FlowView tray()
    {
        const CameraOptions& options = m_setup.options;
        const auto accepted = [this] { return m_shots.accepted(); };
        // Evaluated again as photos come and go: with three accepted, a dialog for many reads
        // "Använd 3".
        const auto useLabel = [this] {
            return m_setup.multiple ? u"Använd "_s + intText(m_shots.accepted().size()) : u"Använd bilden"_s;
        };
        return row()
            .gap(16)
            .padding({16, 12, 16, 0})
            .minHeight(124)
            .of({
                scrollableRow(forEach(row({}), accepted, [this](const QString& path) { return thumbnail(path); }))
                    .grow()
                    .visibleWhen(hasAccepted()),
                // Without server mode the shots can be neither marked nor published, so the tray does not offer them.
                text(options.serverMode
                        ? u"Ta en bild med knappen eller fotpedalen. Markering och Dummies finns här direkt efteråt."_s
                        : u"Ta en bild med knappen eller fotpedalen."_s)
                    .muted()
                    .grow()
                    .hiddenWhen(hasAccepted()),
                column().gap(4).of({
                    serverOnly(options.serverMode,
                        outlinedButton(u"Markera senaste"_s, Icon::Gesture,
                            [this] { return m_shots.annotate(m_shots.accepted().last()); })
                            .dense()
                            .fill())
                        .visibleWhen(options.enableAnnotations)
                        .visibleWhen(hasAccepted()),
                    serverOnly(options.serverMode,
                        outlinedButton(u"Publicera till dummies"_s, Icon::MenuBook,
                            [this] { return m_shots.publish(m_setup.options.onPublishDummies); })
                            .dense()
                            .fill())
                        .visibleWhen(bool(options.onPublishDummies))
                        .visibleWhen(hasAccepted()),
                    // It closes as "Stäng" does, so that a recording under way is handed over and not lost.
                    filledButton(useLabel, Icon::Check, [this] { return requestClose(); })
                        .fill()
                        .enabledWhen(hasAccepted())
                        .disabledWhen(whileBusy()),
                }),
            });
    }

    // The handlers copy `path`, since they run long after the reference passed in here has ended.
    // The path is also the key by which markings are looked up and the photo is removed.
    View thumbnail(const QString& path)
    {
        const Color dark = QColor(0, 0, 0, 190);
        const auto isUnmarked = [this, path] { return m_shots.annotationsOf(path).isEmpty(); };
        const auto annotate = [this, path] { return m_shots.annotate(path); };
        const auto remove = [this, path] { m_shots.removeAccepted(path); };
        const Views layers{
            picture(PictureSource::file(path)).cover().radius(8).sized(124, 104),
            padded(4, badge(u"Markerad"_s, Tone::PrimaryContainer))
                .align(Qt::AlignLeft | Qt::AlignTop)
                .hiddenWhen(isUnmarked),
            // Without server mode it is left out: no reason fits on the thumbnail, and "Markera senaste" gives it.
            padded(4, tonalButton(u"Markera"_s, annotate).color(dark).dense())
                .align(Qt::AlignLeft | Qt::AlignBottom)
                .visibleWhen(m_setup.options.enableAnnotations && m_setup.options.serverMode),
            padded(2, tonalIconButton(Icon::Close, u"Ta bort bilden"_s, remove).color(dark).dense())
                .align(Qt::AlignRight | Qt::AlignTop),
        };
        return stack(layers).sized(124, 104);
    }

    // Must stay the first member: the connection and the recording below are initialised from its
    // options, and members are initialised in the order of declaration.
    const CameraSetup m_setup;
    CameraConnection m_connection{m_setup.options.enableVideo};
    CameraShots m_shots{*this};
    // Declared after m_connection, which it is given, and so destroyed before it.
    VideoRecording m_video{*this, m_connection, m_setup.options.onVideoCaptured};
    // Empty until the first press that counts, which therefore is never held back by the debounce.
    std::optional<Timestamp> m_lastShutterAt;
    // The preview and the header button receive its address and so share this one value.
    bool m_mirrorPreview = true;
};

} // namespace

// Leaves `multiple` false and maxShots at 1. Both a dialog without a result and an empty list of
// photos become nullopt.
Task<std::optional<QString>> WorkshopCameraDialog::captureOne(Surface& opener, QString title, CameraOptions options)
{
    const auto paths = co_await opener.open<CameraDialog>(CameraSetup{.title = title, .options = options});
    co_return paths && !paths->isEmpty() ? std::optional(paths->first()) : std::nullopt;
}

Task<QStringList> WorkshopCameraDialog::captureMany(Surface& opener, QString title, int maxShots, CameraOptions options)
{
    // This alone makes showsTray() true, although `multiple` does so as well. It changes only this
    // function's own copy of the options.
    options.enableAnnotations = true;
    const CameraSetup setup{.title = title, .multiple = true, .maxShots = maxShots, .options = options};
    co_return (co_await opener.open<CameraDialog>(setup)).value_or(QStringList());
}

} // namespace dizur
