#pragma once

#include "core/task.h"
#include "models/media/workshop_video.h"

#include <QStringList>

namespace dizur {

class ApiService;

/// What a move of the library did.
struct VideoRootChange {
    qsizetype moved = 0;
    /// Why each old file that could not be removed is still there; each message names its file.
    QStringList leftBehind;
};

/// The work videos stored on this computer. It has no state: every operation reads the preferences and the disk anew.
/// Listing, copying and moving leave the UI thread.
class VideoLibraryService {
public:
    /// Creates the folder.
    static QString localRoot();
    static QString defaultLocalRoot();

    /// A blank or relative folder is refused. After a failure the old root is still in force and whole.
    static Task<VideoRootChange> setLocalRoot(QString newRoot, bool moveExisting);

    /// Whether server videos are fetched without being asked for.
    static bool autoLocalCopyEnabled();
    static void setAutoLocalCopyEnabled(bool enabled);

    /// Newest first. A video whose sidecar is damaged, or whose file is gone, is left out, and so is a server video's
    /// copy that is no longer whole, which ensureServerVideoLocal() then fetches again.
    static Task<QList<LocalWorkshopVideo>> listProjectVideos(Id projectId);
    static Task<std::optional<LocalWorkshopVideo>> findByServerId(Id projectId, Id serverId);

    /// Copies the recording into the library, and leaves it where it is.
    static Task<LocalWorkshopVideo> saveCapture(Id projectId, WorkshopVideoCapture capture);

    /// The local copy of an entry of the server's video list, which is downloaded when there is none.
    static Task<LocalWorkshopVideo> ensureServerVideoLocal(ApiService api, Id projectId, Json serverVideo);

    /// Whether the file still has the size it was stored with. Reads the disk.
    static bool isWhole(const LocalWorkshopVideo& video);
    /// Refuses, naming the file, a video that is gone or no longer has the size it was stored with.
    static Task<> requireWhole(LocalWorkshopVideo video);

    /// Each of these rewrites the sidecar and gives the new record.
    static LocalWorkshopVideo markUploaded(LocalWorkshopVideo video, Id serverId);
    static LocalWorkshopVideo markServerRemoved(LocalWorkshopVideo video);
    static LocalWorkshopVideo updateMarkers(LocalWorkshopVideo video, WorkshopVideoMarkers markers);
};

} // namespace dizur
