#pragma once

#include "core/task.h"
#include "platform/service.h"

#include <QImage>

namespace dizur {

struct CameraInfo {
    QByteArray id;
    QString name;
};

/// The largest picture asked for: 720 lines, or 1080.
enum class CameraResolution { High, VeryHigh };
enum class CameraSound { Off, On };

/// An open, running camera, released when its last owner lets go. Hold it across the tasks that it starts.
class Camera {
public:
    virtual ~Camera() = default;

    /// The latest live picture, never mirrored; null until the first has arrived.
    virtual QImage frame() const = 0;

    /// `listener` is called on the UI thread for each new live picture. It replaces any earlier listener.
    void setFrameListener(std::function<void()> listener) { m_frameListener = std::move(listener); }

    /// Gives a new JPEG file, in a folder that lasts. It never replaces another.
    virtual Task<QString> takePicture() = 0;

    virtual Task<> startRecording() = 0;
    /// Gives the finished video file.
    virtual Task<QString> stopRecording() = 0;

protected:
    void frameArrived() const
    {
        if (m_frameListener)
            m_frameListener();
    }

private:
    std::function<void()> m_frameListener;
};

/// The computer's cameras. The system's media libraries are loaded by the first call.
class Cameras : public Service<Cameras> {
public:
    static Cameras& system();

    virtual Task<QList<CameraInfo>> list() = 0;

    /// Fails when the camera, or the microphone that was asked for, does not start. Let go of the previous camera
    /// first: a device serves one at a time.
    virtual Task<std::shared_ptr<Camera>> open(CameraInfo camera, CameraResolution resolution, CameraSound sound) = 0;
};

} // namespace dizur
