/*
 * Drives cameras through Qt Multimedia behind the CameraDriver interface. The driver lists the
 * devices and opens one as a session, which ties camera, frame sink, still capture and recorder
 * together. Requests return at once: each stores its callback in a slot of its own, and a later
 * signal from Qt empties that slot through succeed() or fail(). Video frames take another path,
 * where the newest one is kept and converted to an image only when frame() asks for it.
 */
#include "platform/camera_driver.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioSource>
#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <tuple>
#include <utility>

namespace dizur {
namespace {

using namespace Qt::StringLiterals;
using Done = CameraDriver::Done;

// The slot is emptied before the call, so a callback runs at most once and may itself place a new
// request in the same slot. An empty slot is ignored, which lets signals arrive when nobody is
// waiting.
void succeed(Done& waiting, const QString& file = {})
{
    if (const Done done = std::exchange(waiting, nullptr))
        done({.file = file});
}

// Empties the slot as succeed() does. An empty reason is replaced, so a failure always carries a
// text.
void fail(Done& waiting, const QString& reason)
{
    if (const Done done = std::exchange(waiting, nullptr))
        done({.failure = reason.isEmpty() ? u"Kameran gav ett okänt fel."_s : reason});
}

// Qt Multimedia's own reasons are English and name its back ends, so each kind of failure is said here.

QString cameraFault()
{
    return u"Kameran kunde inte användas. Stäng andra program som använder den, eller anslut den igen."_s;
}

QString stillFault(QImageCapture::Error error)
{
    switch (error) {
    case QImageCapture::NotReadyError: return u"Kameran är inte redo än. Försök igen om en stund."_s;
    case QImageCapture::OutOfSpaceError: return u"Disken är full, så bilden kunde inte sparas."_s;
    case QImageCapture::NotSupportedFeatureError:
    case QImageCapture::FormatError: return u"Kameran kan inte ta bilder i ett format som Dizur kan spara."_s;
    default: return cameraFault();
    }
}

QString recordingFault(QMediaRecorder::Error error)
{
    switch (error) {
    case QMediaRecorder::OutOfSpaceError: return u"Disken är full, så inspelningen stoppades."_s;
    case QMediaRecorder::LocationNotWritable:
        return u"Videon kunde inte sparas: Dizur får inte skriva i mappen för inspelningar."_s;
    case QMediaRecorder::FormatError: return u"Den här datorn kan inte spela in video i formatet som Dizur sparar."_s;
    default: return u"Inspelningen kunde inte göras: kameran eller mikrofonen används av ett annat program."_s;
    }
}

/// The largest picture within the limit that still moves smoothly.
QCameraFormat bestFormat(const QCameraDevice& device, int mostLines)
{
    // Tuples compare from the left: fitting the limit counts first, then reaching 15 frames a
    // second, then size, then frame rate. With a limit of 1080 lines, 1280x720 at 30 beats
    // 1920x1080 at 5, and both beat 3840x2160. If nothing fits, the negated pixel count favours
    // the smallest picture.
    const auto rank = [mostLines](const QCameraFormat& format) {
        const QSize size = format.resolution();
        const bool fits = size.height() <= mostLines;
        const int pixels = size.width() * size.height();
        return std::tuple(fits, format.maxFrameRate() >= 15, fits ? pixels : -pixels, format.maxFrameRate());
    };
    const QList<QCameraFormat> formats = device.videoFormats();
    return formats.isEmpty() ? QCameraFormat() : std::ranges::max(formats, {}, rank);
}

/// The recorder would find out only when recording starts.
bool microphoneStarts()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    // A trial source that ends with this function, so the microphone is released again before the
    // session opens it.
    QAudioSource source(device, device.preferredFormat());
    return source.start() && source.error() == QAudio::NoError;
}

// One open camera. There is a single slot for each kind of request, so a request has to be
// answered before the next of its kind is made.
class MultimediaSession : public CameraDriver::Session {
public:
    MultimediaSession(const QCameraDevice& device, int mostLines, bool withSound)
        : m_camera(device), m_withSound(withSound)
    {
        m_camera.setCameraFormat(bestFormat(device, mostLines));
        m_stills.setFileFormat(QImageCapture::JPEG);
        m_stills.setQuality(QImageCapture::VeryHighQuality);
        m_recorder.setMediaFormat(QMediaFormat(QMediaFormat::MPEG4));
        m_recorder.setQuality(QMediaRecorder::HighQuality);
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        m_session.setImageCapture(&m_stills);
        m_session.setRecorder(&m_recorder);
        // Connected before anything can start, so that no early signal is missed.
        listen();
    }

    ~MultimediaSession() override
    {
        // The connections go first, since stopping sends signals that would otherwise reach
        // callbacks in the middle of destruction. Callbacks still waiting are dropped without
        // being called.
        m_listener.reset();
        m_recorder.stop();
        m_camera.stop();
    }

    void start(std::function<void()> onFrame, Done done) override
    {
        m_onFrame = std::move(onFrame);
        m_starting = std::move(done);
        if (m_withSound) {
            // Checked before the camera starts, so a missing microphone is reported from within
            // start() and the camera stays off. Success comes later, with the first valid frame.
            if (!microphoneStarts())
                return fail(m_starting, u"Ingen mikrofon gick att öppna."_s);
            m_microphone = std::make_unique<QAudioInput>();
            m_session.setAudioInput(m_microphone.get());
        }
        m_camera.start();
    }

    QImage frame() override
    {
        // Converting is costly, so it is done at most once for each frame kept. If 30 frames
        // arrive between two calls, only the last is converted; with no new frame the earlier
        // image is returned, which is null before the first.
        if (m_frame.isValid())
            m_image = std::exchange(m_frame, QVideoFrame()).toImage();
        return m_image;
    }

    void takePicture(const QString& path, Done done) override
    {
        // Stored before the capture begins, so that an immediate error finds the callback.
        m_shooting = std::move(done);
        m_stills.captureToFile(path);
    }

    void startRecording(const QString& pathWithoutExtension, Done done) override
    {
        m_recordingStarting = std::move(done);
        // Otherwise a later stop could report the failure of an earlier recording.
        m_recordingFailure.clear();
        m_recorder.setOutputLocation(QUrl::fromLocalFile(pathWithoutExtension));
        m_recorder.record();
    }

    void stopRecording(Done done) override
    {
        m_recordingStopping = std::move(done);
        // The recorder may have stopped by itself, for instance on a full disk. No state change
        // would follow then, so the kept reason is reported at once.
        if (m_recorder.recorderState() == QMediaRecorder::StoppedState)
            fail(m_recordingStopping, m_recordingFailure);
        else
            m_recorder.stop();
    }

private:
    void listen()
    {
        // The context object of every connection below: destroying it cuts them all together.
        const QObject* listener = m_listener.get();
        QObject::connect(
            &m_sink, &QVideoSink::videoFrameChanged, listener, [this](const QVideoFrame& frame) { takeFrame(frame); });
        // Recording requests are not answered here; they follow the recorder's own signals.
        QObject::connect(&m_camera, &QCamera::errorOccurred, listener, [this] {
            fail(m_starting, cameraFault());
            fail(m_shooting, cameraFault());
        });
        QObject::connect(&m_stills, &QImageCapture::imageSaved, listener,
            [this](int, const QString& file) { succeed(m_shooting, file); });
        QObject::connect(&m_stills, &QImageCapture::errorOccurred, listener,
            [this](int, QImageCapture::Error error) { fail(m_shooting, stillFault(error)); });
        QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, listener,
            [this](QMediaRecorder::RecorderState state) { followRecorder(state); });
        QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, listener, [this](QMediaRecorder::Error error) {
            // Kept as well as reported, because a recording can fail while no request is waiting,
            // and stopRecording() then needs the reason. If a stop is waiting, its slot is emptied
            // here, so a stopped state that follows cannot report success.
            m_recordingFailure = recordingFault(error);
            fail(m_recordingStarting, m_recordingFailure);
            fail(m_recordingStopping, m_recordingFailure);
        });
    }

    void takeFrame(const QVideoFrame& frame)
    {
        if (!frame.isValid())
            return;
        // Stored before the callbacks run, so that they can already fetch the picture with
        // frame(). `m_starting` is empty after the first frame, and later frames only call
        // `m_onFrame`, which must hold a function.
        m_frame = frame;
        // A camera that another program holds can report itself active: only a picture proves that it runs.
        succeed(m_starting);
        m_onFrame();
    }

    void followRecorder(QMediaRecorder::RecorderState state)
    {
        if (state == QMediaRecorder::RecordingState)
            succeed(m_recordingStarting);
        if (state == QMediaRecorder::StoppedState) {
            // The caller gave a path without an extension, so the file's final name is asked of
            // the recorder.
            const QUrl location = m_recorder.actualLocation();
            succeed(m_recordingStopping, location.isLocalFile() ? location.toLocalFile() : location.toString());
        }
    }

    QCamera m_camera;
    QVideoSink m_sink;
    QImageCapture m_stills;
    QMediaRecorder m_recorder;
    std::unique_ptr<QAudioInput> m_microphone;
    // Declared after the parts it points to, so that it is destroyed before them.
    QMediaCaptureSession m_session;
    std::unique_ptr<QObject> m_listener = std::make_unique<QObject>();
    bool m_withSound;

    // The newest frame not yet converted; invalid once frame() has turned it into `m_image`.
    QVideoFrame m_frame;
    QImage m_image;
    std::function<void()> m_onFrame;
    Done m_starting;
    Done m_shooting;
    Done m_recordingStarting;
    Done m_recordingStopping;
    QString m_recordingFailure;
};

class MultimediaDriver : public CameraDriver {
public:
    QList<Device> devices() override
    {
        QList<Device> found;
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            found.append({device.id(), device.description()});
        return found;
    }

    std::unique_ptr<Session> open(const QByteArray& id, int mostLines, bool withSound) override
    {
        // The devices are listed afresh, so a camera unplugged since devices() was called gives
        // null.
        for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
            if (device.id() == id)
                return std::make_unique<MultimediaSession>(device, mostLines, withSound);
        }
        return nullptr;
    }
};

} // namespace
} // namespace dizur

// C linkage keeps the name plain, so it can be looked up in the loaded plugin. The driver is made
// on the first call and stays owned by this library; callers must not delete it.
extern "C" Q_DECL_EXPORT dizur::CameraDriver* dizur_camera_driver()
{
    static dizur::MultimediaDriver driver;
    return &driver;
}
