#pragma once

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

namespace dizur {

/// The border between the application and `data/camera.so`, the only library that links Qt Multimedia.
/// Only Qt and standard types cross it, and no exception does. UI thread only.
class CameraDriver {
public:
    struct Device {
        QByteArray id;
        QString name;
    };

    struct Outcome {
        QString file;
        /// Empty on success.
        QString failure;
    };

    /// Called at most once.
    using Done = std::function<void(const Outcome&)>;

    class Session {
    public:
        virtual ~Session() = default;
        virtual void start(std::function<void()> onFrame, Done done) = 0;
        virtual QImage frame() = 0;
        virtual void takePicture(const QString& path, Done done) = 0;
        /// The recorder adds the extension of the format that it chooses.
        virtual void startRecording(const QString& pathWithoutExtension, Done done) = 0;
        virtual void stopRecording(Done done) = 0;
    };

    virtual ~CameraDriver() = default;
    virtual QList<Device> devices() = 0;
    /// Null when the device is gone.
    virtual std::unique_ptr<Session> open(const QByteArray& id, int mostLines, bool withSound) = 0;

    using Entry = CameraDriver* (*)();
    static constexpr char entryName[] = "dizur_camera_driver";
};

} // namespace dizur
