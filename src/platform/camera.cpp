/*
 * Runs the computer's cameras through a driver that is loaded from a library at run time, and
 * turns the driver's callbacks into tasks. Each request creates an Answer, hands its receiver to
 * the session and then awaits it under a time limit, so that a silent driver ends in an error.
 * SystemCameras gives a camera out only once its session has started.
 */
#include "platform/camera.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "platform/camera_driver.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace dizur {
namespace {

constexpr auto answerLimit = 20s;
constexpr auto finishRecordingLimit = 120s;

CameraDriver& driver()
{
    // The QLibrary object ends with this call, but its destructor does not unload the library, so
    // the driver stays usable.
    QLibrary library(QCoreApplication::applicationDirPath() + u"/data/camera.so"_s);
    const auto entry = reinterpret_cast<CameraDriver::Entry>(library.resolve(CameraDriver::entryName));
    if (!entry)
        throw Error(u"Kamerastödet kunde inte läsas in: "_s
            + (fileExists(library.fileName()) ? u"Qt Multimedia saknas på datorn eller kunde inte startas."_s
                                              : u"filen camera.so saknas i Dizurs data-mapp."_s)
            + u" Installera om Dizur."_s);
    return *entry();
}

/// The driver's answer to one request, which gives the file that it wrote, if any.
class Answer {
public:
    CameraDriver::Done receiver() const
    {
        // Captures the completer rather than this Answer, since the driver may reply after a
        // timeout has ended the request and destroyed the Answer.
        return [result = m_result](const CameraDriver::Outcome& outcome) {
            if (outcome.failure.isEmpty())
                result.complete(QDir::toNativeSeparators(outcome.file));
            else
                result.fail(Error(outcome.failure));
        };
    }

    Task<QString> wait(std::chrono::milliseconds limit = answerLimit) const
    {
        Timer timer;
        timer.once(limit, [result = m_result] { result.fail(Error(u"Kameran svarar inte."_s)); });
        co_return co_await m_result.wait();
    }

private:
    Completer<QString> m_result;
};

QString newCaptureName(const QString& folder)
{
    // The eight characters of the UUID keep two captures within the same second apart. The name
    // has no extension: takePicture() adds its own, and the recorder adds that of a video.
    return joinPath(createFolder(folder), nowLocal().format(u"yyyy-MM-dd_HH-mm-ss_") + newUuid().left(8));
}

class SystemCamera : public Camera {
public:
    explicit SystemCamera(std::unique_ptr<CameraDriver::Session> session) : m_session(std::move(session)) {}

    Task<> start()
    {
        const Answer answer;
        // The bare `this` holds because the session is owned by this camera and goes before the
        // listener in the base class.
        m_session->start([this] { frameArrived(); }, answer.receiver());
        co_await answer.wait();
    }

    QImage frame() const override { return m_session->frame(); }

    Task<QString> takePicture() override
    {
        const Answer answer;
        m_session->takePicture(newCaptureName(applicationSupportPath(u"camera"_s)) + u".jpg"_s, answer.receiver());
        co_return co_await answer.wait();
    }

    Task<> startRecording() override
    {
        const Answer answer;
        // Unlike a picture, a recording is written to the temporary folder.
        m_session->startRecording(newCaptureName(Folders::get().temporary()), answer.receiver());
        co_await answer.wait();
    }

    Task<QString> stopRecording() override
    {
        const Answer answer;
        m_session->stopRecording(answer.receiver());
        co_return co_await answer.wait(finishRecordingLimit);
    }

private:
    std::unique_ptr<CameraDriver::Session> m_session;
};

class SystemCameras : public Cameras {
public:
    Task<QList<CameraInfo>> list() override
    {
        co_await nextTurn(); // loading the libraries takes a moment: let the dialog show first
        co_return mapped(
            driver().devices(), [](const CameraDriver::Device& device) { return CameraInfo{device.id, device.name}; });
    }

    Task<std::shared_ptr<Camera>> open(CameraInfo info, CameraResolution resolution, CameraSound sound) override
    {
        auto session =
            driver().open(info.id, resolution == CameraResolution::High ? 720 : 1080, sound == CameraSound::On);
        if (!session)
            throw Error(u"Kameran är inte längre ansluten."_s);
        const auto camera = std::make_shared<SystemCamera>(std::move(session));
        // If this throws, the only owner of the camera goes with the coroutine, which releases the
        // session.
        co_await camera->start();
        co_return camera;
    }
};

} // namespace

Cameras& Cameras::system()
{
    static SystemCameras cameras;
    return cameras;
}

} // namespace dizur
