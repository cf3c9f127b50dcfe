#pragma once

#include "models/projects/project_video.h"
#include "screens/projects/project_workspace.h"

#include <QSet>

namespace dizur {

/// Records, plays and copies a project's work videos. A local file is never removed here.
/// Each action tells the user of its own failure.
class ProjectVideos {
public:
    explicit ProjectVideos(ProjectWorkspace& workspace) : m_workspace(workspace), m_local(workspace.localVideos) {}

    Task<> openVideoCamera();
    /// Stores a recording locally and then on the server. It throws to the camera when nothing was stored, and when the
    /// server's list cannot be read afterwards.
    Task<> uploadCapturedVideo(WorkshopVideoCapture capture);
    Task<> uploadPendingLocalVideo(LocalWorkshopVideo video);
    /// Unless `manual`, it obeys the preference for automatic copies and says nothing when all goes well.
    Task<> syncMissingVideoCopies(bool manual = false);

    Task<> playLocalVideo(LocalWorkshopVideo video, QString title = u"Arbetsvideo"_s);
    /// Fetches the local copy if there is none, and plays it.
    Task<> openProjectVideo(ProjectVideo video);
    Task<> deleteProjectVideo(ProjectVideo video);

private:
    Task<> upload(LocalWorkshopVideo video);
    Task<> sendDetails(LocalWorkshopVideo video);
    Task<LocalWorkshopVideo> fetchCopy(ProjectVideo video);
    Task<> saveMarkers(LocalWorkshopVideo video, WorkshopVideoMarkers markers);
    Task<> readLists();

    ProjectWorkspace& m_workspace;
    LocalVideos& m_local;
    QSet<Id> m_opening;
};

} // namespace dizur
