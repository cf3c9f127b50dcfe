/*
 * Records one video at a time from the dialog's camera and hands it over with its length and
 * markers. m_startedAt is both the clock and the state: it has a value only while recording.
 * toggle() chooses between start() and stop() by it, and catches what either throws.
 */
#include "widgets/media/video_recording.h"

#include "widgets/media/camera_connection.h"

namespace dizur {

qint64 VideoRecording::elapsedMs() const
{
    return m_startedAt ? (nowLocal() - *m_startedAt) / 1ms : 0;
}

Task<> VideoRecording::toggle()
{
    // Keeps the camera alive through the waits below, even if the connection lets go of it.
    const std::shared_ptr<Camera> held = m_connection.camera();
    if (m_busy || !held)
        co_return;
    const auto busy = m_busy.hold();
    if (const auto failure = co_await failureOf(isRecording() ? stop() : start())) {
        abandon();
        m_owner.showMessage(u"Videoinspelningen misslyckades: "_s + failure->text());
    }
}

void VideoRecording::addMarker()
{
    if (!isRecording())
        return;
    const auto marker = WorkshopVideoMarker::numbered(m_markers.size() + 1, elapsedMs());
    m_markers.append(marker);
    m_owner.showMessage(marker.label() + u" · "_s + recordingTimeText(marker.timeMs()), 700ms);
}

void VideoRecording::abandon()
{
    m_tick.stop();
    m_startedAt.reset();
}

Task<> VideoRecording::start()
{
    co_await m_connection.camera()->startRecording();
    // If the owner has closed meanwhile, m_startedAt stays empty and the recorder counts as idle.
    if (!m_owner.isShown())
        co_return;
    m_markers.clear();
    m_startedAt = nowLocal();
    m_tick.every(1s, stateChanged);
}

Task<> VideoRecording::stop()
{
    // Copied before the wait, as abandon() may empty m_startedAt during it.
    const Timestamp startedAt = *m_startedAt;
    const QString path = co_await m_connection.camera()->stopRecording();
    const WorkshopVideoCapture capture{
        .path = path, .durationMs = (nowLocal() - startedAt) / 1ms, .markers = m_markers};
    // The clock stops before the hand-over, so a slow store does not look like recording. The
    // markers are already in the capture.
    abandon();
    if (!m_onCaptured)
        co_return;
    co_await m_onCaptured(capture);
    m_owner.showMessage((m_connection.hasSound() ? u"Arbetsvideon är sparad med ljud och "_s
                                                 : u"Arbetsvideon är sparad utan ljud och "_s)
        + intText(capture.markers.size()) + u" markörer."_s);
}

} // namespace dizur
