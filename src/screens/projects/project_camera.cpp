/*
 * Builds the options that connect a project's camera to its video upload and its publishing queue.
 * The callbacks refer to areas of the workspace, so the options must not be used after the
 * workspace is gone.
 */
#include "screens/projects/project_camera.h"

#include "screens/projects/publishing/dummies_publishing.h"
#include "screens/projects/videos/project_videos.h"

namespace dizur {

CameraOptions projectCameraOptions(ProjectWorkspace& workspace)
{
    ProjectVideos& videos = workspace.area<ProjectVideos>();
    DummiesPublishing& publishing = workspace.area<DummiesPublishing>();
    return {
        .enableAnnotations = true,
        .enableVideo = true,
        .onVideoCaptured = [&](const WorkshopVideoCapture& capture) { return videos.uploadCapturedVideo(capture); },
        .onPublishDummies = [&](const DummiesPublishDraft& choice) { publishing.queueCameraDummies(choice); },
        .serverMode = workspace.isServer(),
    };
}

} // namespace dizur
