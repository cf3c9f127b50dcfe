#pragma once

#include "models/media/workshop_video.h"
#include "widgets/kit/page.h"
#include "widgets/media/video_session.h"

namespace dizur {

/// Plays a local work video and edits its markers: `co_await open<ProjectVideoPlayerScreen>(video, title, store)`.
class ProjectVideoPlayerScreen : public Page {
public:
    /// `onMarkersChanged` gets the whole list after each change, one call at a time. What it throws is shown.
    ProjectVideoPlayerScreen(
        const LocalWorkshopVideo& video, const QString& title, Handler<WorkshopVideoMarkers> onMarkersChanged);

protected:
    Task<> start() override;
    void onClosed() override { m_session.close(); }

private:
    View markerPanel();
    View markerRow(const WorkshopVideoMarker& marker, qsizetype index);
    Task<> editMarker(qsizetype index);
    Task<> saveMarkers();
    void openExternal();

    QString m_path;
    WorkshopVideoMarkers m_markers;
    Handler<WorkshopVideoMarkers> m_onMarkersChanged;
    VideoSession m_session;
    BusyFlag m_saving;
    TaskQueue m_saves;
};

} // namespace dizur
