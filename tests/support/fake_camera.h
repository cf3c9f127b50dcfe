#pragma once

#include "platform/camera.h"

#include <QTemporaryDir>

namespace dizur {

/// The computer's cameras while it lives. It starts with one that works, and writes real files.
class FakeCameras : public Cameras {
public:
    struct Opening {
        QString name;
        CameraResolution resolution;
        CameraSound sound;
        bool operator==(const Opening&) const = default;
    };

    FakeCameras();

    QStringList names;
    /// What every camera sees: its live picture and its photos.
    QImage scene;

    /// A step fails with its text for as long as that is not empty.
    struct {
        QString list, open, microphone, picture, startRecording, stopRecording;
    } failures;

    /// Every attempt to open a camera.
    QList<Opening> openings;
    /// The files written so far.
    QStringList pictures;
    QStringList recordings;

    /// Cameras that have not been released.
    int openCount() const { return int(m_inUse.use_count()) - 1; }

    Task<QList<CameraInfo>> list() override;
    Task<std::shared_ptr<Camera>> open(CameraInfo camera, CameraResolution resolution, CameraSound sound) override;

private:
    class OpenCamera;

    QTemporaryDir m_folder;
    std::shared_ptr<void> m_inUse = std::make_shared<char>();
    Replacement m_inForce{*this};
};

/// Writes a real, tiny video of four seconds: red, green, blue and white for one second each.
void writeSampleVideo(const QString& path);

} // namespace dizur
