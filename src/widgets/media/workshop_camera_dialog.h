#pragma once

#include "models/media/dummies_publish_draft.h"
#include "models/media/workshop_video.h"
#include "widgets/kit/surface.h"

namespace dizur {

struct CameraOptions {
    /// Offers to mark accepted shots too; a frozen shot can be marked without it.
    bool enableAnnotations = false;
    bool enableVideo = false;
    /// Awaited for each finished recording. Throw when the video was not stored.
    Handler<WorkshopVideoCapture> onVideoCaptured;
    /// Awaited for each publication. Its image ids are the photos' paths.
    Handler<DummiesPublishDraft> onPublishDummies;
    /// False for a project's camera in local mode, whose store keeps neither the markings of a photo nor its
    /// publication: marking and publishing then say that they need server mode, and a thumbnail offers no marking.
    bool serverMode = true;
};

/// The one photo-taking dialog. The photos are lasting files; read their markings with annotationsForPath().
class WorkshopCameraDialog {
public:
    /// With markings, video or publishing on offer, the dialog stays open after the photo is accepted.
    static Task<std::optional<QString>> captureOne(Surface& opener, QString title, CameraOptions options = {});

    /// In the order taken. Markings are always on offer.
    static Task<QStringList> captureMany(Surface& opener, QString title, int maxShots = 12, CameraOptions options = {});
};

} // namespace dizur
