#pragma once

#include "core/task_owner.h"
#include "models/media/workshop_video.h"
#include "platform/clock.h"
#include "widgets/kit/value.h"

namespace dizur {

class CameraConnection;

/// The camera dialog's recorder: its clock, its markers and the hand-over of each finished video.
class VideoRecording {
public:
    VideoRecording(TaskOwner& owner, const CameraConnection& connection, Handler<WorkshopVideoCapture> onCaptured)
        : m_owner(owner), m_connection(connection), m_onCaptured(std::move(onCaptured))
    {
    }

    bool isRecording() const { return m_startedAt.has_value(); }
    /// Held while it starts, stops and hands over.
    const BusyFlag& busy() const { return m_busy; }
    qint64 elapsedMs() const;
    qsizetype markerCount() const { return m_markers.size(); }

    /// Starts or stops. A failure is shown, and leaves it idle.
    Task<> toggle();
    void addMarker();
    /// Stops the clock; what was recorded is not handed over.
    void abandon();

private:
    Task<> start();
    Task<> stop();

    TaskOwner& m_owner;
    const CameraConnection& m_connection;
    Handler<WorkshopVideoCapture> m_onCaptured;
    BusyFlag m_busy;
    std::optional<Timestamp> m_startedAt;
    WorkshopVideoMarkers m_markers;
    Timer m_tick;
};

} // namespace dizur
