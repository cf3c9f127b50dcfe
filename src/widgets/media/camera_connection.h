#pragma once

#include "platform/camera.h"

namespace dizur {

/// The camera dialog's choice among the cameras, and its hold on the chosen one.
class CameraConnection {
public:
    explicit CameraConnection(bool forVideo) : m_forVideo(forVideo) {}

    /// Never fails; see error(). With no index it opens the chosen camera again.
    Task<> open(std::optional<qsizetype> index = {});
    /// For good: a camera that is still opening is released when it has opened.
    void close();

    const QList<CameraInfo>& cameras() const { return m_cameras; }
    qsizetype index() const { return m_index; }
    /// Null while loading and after a failure.
    const std::shared_ptr<Camera>& camera() const { return m_camera; }
    bool hasSound() const { return m_hasSound; }
    bool isLoading() const { return !m_camera && m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    const QString& microphoneWarning() const { return m_microphoneWarning; }
    void hideMicrophoneWarning() { m_microphoneWarning.clear(); }

private:
    Task<std::shared_ptr<Camera>> openForVideo(CameraInfo camera);

    bool m_forVideo;
    bool m_closed = false;
    QList<CameraInfo> m_cameras;
    qsizetype m_index = 0;
    std::shared_ptr<Camera> m_camera;
    bool m_hasSound = false;
    QString m_error;
    QString m_microphoneWarning;
};

} // namespace dizur
