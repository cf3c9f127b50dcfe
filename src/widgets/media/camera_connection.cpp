/*
 * Finds the cameras, opens one and holds it until it is closed or replaced. open() lets go of the
 * old camera and clears both messages before it waits for anything, so its progress can be read
 * from m_camera and m_error. For video it goes through openForVideo(), which settles for a silent
 * recording when the camera will not open with sound.
 */
#include "widgets/media/camera_connection.h"

namespace dizur {

Task<> CameraConnection::open(std::optional<qsizetype> index)
{
    m_camera.reset();
    m_error.clear();
    m_microphoneWarning.clear();
    try {
        // Kept even when opening fails, so that another camera can be chosen.
        m_cameras = co_await Cameras::get().list();
        if (m_cameras.isEmpty())
            throw Error(u"Ingen kamera hittades. Kontrollera USB-kameran och Windows kamerabehörighet."_s);
        if (m_closed)
            co_return;
        // The list is new, so an old index may lie past its end: with two cameras left, 3 becomes
        // 1.
        m_index = std::clamp<qsizetype>(index.value_or(m_index), 0, m_cameras.size() - 1);
        const CameraInfo chosen = m_cameras[m_index];
        auto camera = co_await (
            m_forVideo ? openForVideo(chosen) : Cameras::get().open(chosen, CameraResolution::High, CameraSound::Off));
        if (!m_closed)
            m_camera = std::move(camera);
    } catch (const Error& error) {
        m_error = error.text();
    }
}

void CameraConnection::close()
{
    m_closed = true;
    m_camera.reset();
}

Task<std::shared_ptr<Camera>> CameraConnection::openForVideo(CameraInfo camera)
{
    QString firstFailure;
    try {
        m_hasSound = true;
        co_return co_await Cameras::get().open(camera, CameraResolution::VeryHigh, CameraSound::On);
    } catch (const Error& error) {
        // C++ forbids co_await in a catch block, so the text is kept and the second try is made
        // after it.
        firstFailure = error.text();
    }
    m_hasSound = false;
    const auto silent = co_await Cameras::get().open(camera, CameraResolution::VeryHigh, CameraSound::Off);
    m_microphoneWarning = u"Mikrofonen kunde inte startas. Video fungerar, men den här inspelningen blir utan ljud. "
                          u"Kontrollera mikrofon och behörighet inför nästa inspelning. ("_s
        + firstFailure + u')';
    co_return silent;
}

} // namespace dizur
