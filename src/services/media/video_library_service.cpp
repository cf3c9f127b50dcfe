#include "services/media/video_library_service.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/preferences.h"
#include "services/api/api_service.h"
#include "services/media/video_files.h"
#include "services/media/video_root_move.h"

#include <QDir>
#include <QScopeGuard>

namespace dizur {
namespace {

const QString rootKey = u"dizur_video_local_root"_s;
const QString autoCopyKey = u"dizur_video_auto_local_copy"_s;

QString configuredRoot()
{
    return orElse(
        trim(Preferences::get().getString(rootKey).value_or(QString())), VideoLibraryService::defaultLocalRoot());
}

QString projectFolder(Id projectId)
{
    return projectVideoFolder(VideoLibraryService::localRoot(), projectId);
}

LocalWorkshopVideo stored(LocalWorkshopVideo video)
{
    writeVideoSidecar(video);
    return video;
}

std::optional<LocalWorkshopVideo> listedVideo(const FolderEntry& entry)
{
    if (entry.type != PathType::File || !isVideoSidecar(entry.path))
        return std::nullopt;
    try {
        return readVideoSidecar(entry.path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// A server's copy that is no longer whole is fetched again, so it is not listed as a copy.
bool isListed(const LocalWorkshopVideo& video)
{
    return fileExists(video.localPath) && (!video.serverId || VideoLibraryService::isWhole(video));
}

QList<LocalWorkshopVideo> videosOf(Id projectId)
{
    QList<LocalWorkshopVideo> videos;
    for (const FolderEntry& entry : listFolder(projectFolder(projectId))) {
        const auto video = listedVideo(entry);
        if (video && video->projectId == projectId && isListed(*video))
            videos.append(*video);
    }
    sortStably(videos, [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    return videos;
}

LocalWorkshopVideo copyIntoLibrary(Id projectId, const WorkshopVideoCapture& capture, Timestamp begun)
{
    if (!fileExists(capture.path))
        throw Error::fileSystem(u"Videofilen saknas"_s, capture.path);
    const QString name = begun.format(u"yyyy-MM-dd_HH-mm-ss") + videoExtensionOf(capture.path);
    const QString target = claimVideoPath(projectFolder(projectId), name);
    auto removeCopy = qScopeGuard([&target] { tryRemove(target); });
    copyFile(capture.path, target);
    const LocalWorkshopVideo video = stored({
        .projectId = projectId,
        .localPath = target,
        .durationMs = capture.durationMs,
        .fileSizeBytes = fileSize(target),
        .markers = capture.markers,
        .createdAt = nowLocal(),
    });
    removeCopy.dismiss();
    return video;
}

/// A leftover of a failed download is replaced, and so is a damaged copy of this very server video, whose source is
/// the server; but never another video of the library: a server may give a deleted video's id to a new one, and our
/// copy of the old one is then the only one. The download replaces the file only once the new one is whole.
QString downloadTarget(const QString& folder, const QString& name, Id serverId)
{
    const QString path = joinPath(folder, name);
    if (!fileExists(path) || !fileExists(videoSidecarPath(path)))
        return path;
    try {
        if (const auto known = readVideoSidecar(videoSidecarPath(path)); known && known->serverId == serverId)
            return path;
    } catch (const Error&) {
        // A damaged sidecar does not say whose the video is.
    }
    return claimVideoPath(folder, name);
}

void checkWritable(const QString& folder)
{
    const QString probe = joinPath(folder, u".dizur_write_test_"_s + intText(nowUtc().microseconds()) + u".tmp"_s);
    const auto cleanUp = qScopeGuard([&probe] { tryRemove(probe); });
    writeFile(probe, "ok");
    removeFile(probe);
}

VideoRootChange changeRoot(const QString& newRoot, bool moveExisting)
{
    // The old root is not created here: its disk may be gone, which is a good reason to choose another.
    const QString oldRoot = configuredRoot();
    checkWritable(createFolder(newRoot));
    VideoRootMove move;
    if (moveExisting && !isSamePath(oldRoot, newRoot))
        move.copyVideos(oldRoot, newRoot);
    Preferences::get().set(rootKey, newRoot);
    return move.finish();
}

} // namespace

QString VideoLibraryService::localRoot()
{
    return createFolder(configuredRoot());
}

QString VideoLibraryService::defaultLocalRoot()
{
    return joinPath(Folders::get().documents(), u"Dizur"_s, u"Video"_s);
}

Task<VideoRootChange> VideoLibraryService::setLocalRoot(QString newRoot, bool moveExisting)
{
    if (isBlank(newRoot))
        throw Error::argument(u"Videomappen får inte vara tom."_s);
    // A relative folder would lie wherever the program happens to start, such as in its own folder, which an update
    // replaces.
    if (!QDir::isAbsolutePath(normalizePath(trim(newRoot))))
        throw Error::argument(u"Välj en fullständig sökväg."_s);
    // A move goes on after its screen has closed, and two at once would take each other's files.
    static TaskQueue moves;
    const auto turn = co_await moves.enter();
    co_return co_await inBackground([&] { return changeRoot(trim(newRoot), moveExisting); });
}

bool VideoLibraryService::autoLocalCopyEnabled()
{
    return Preferences::get().getBool(autoCopyKey).value_or(true);
}

void VideoLibraryService::setAutoLocalCopyEnabled(bool enabled)
{
    Preferences::get().set(autoCopyKey, enabled);
}

Task<QList<LocalWorkshopVideo>> VideoLibraryService::listProjectVideos(Id projectId)
{
    return inBackground([projectId] { return videosOf(projectId); });
}

Task<std::optional<LocalWorkshopVideo>> VideoLibraryService::findByServerId(Id projectId, Id serverId)
{
    const QList<LocalWorkshopVideo> videos = co_await listProjectVideos(projectId);
    co_return firstWhere(videos, [serverId](const auto& video) { return video.serverId == serverId; });
}

Task<LocalWorkshopVideo> VideoLibraryService::saveCapture(Id projectId, WorkshopVideoCapture capture)
{
    return inBackground(
        [projectId, capture, begun = nowLocal()] { return copyIntoLibrary(projectId, capture, begun); });
}

Task<LocalWorkshopVideo> VideoLibraryService::ensureServerVideoLocal(ApiService api, Id projectId, Json serverVideo)
{
    const std::optional<Id> serverId = serverVideo["id"].optTruncated();
    if (!serverId)
        throw Error::argument(u"Servervideon saknar id."_s);
    // The automatic copy and the user may ask for one video together, and both would write the same file.
    static std::map<Id, TaskQueue> downloads;
    const auto turn = co_await downloads[*serverId].enter();
    if (const auto known = co_await findByServerId(projectId, *serverId))
        co_return *known;

    const QString name = u"server_"_s + intText(*serverId) + videoExtensionOf(serverVideo["original_filename"].text());
    const QString target = downloadTarget(projectFolder(projectId), name, *serverId);
    // The list's size tells a whole video from one whose server closed half-way without naming a length.
    std::optional<qint64> listedSize = serverVideo["file_size_bytes"].optTruncated();
    if (listedSize <= 0)
        listedSize.reset();
    co_await api.projects().downloadProjectVideoToFile(projectId, *serverId, target, listedSize);
    co_return stored({
        .projectId = projectId,
        .localPath = target,
        .serverId = serverId,
        .durationMs = serverVideo["duration_ms"].optTruncated(),
        .fileSizeBytes = fileSize(target),
        .markers = parseMarkers(serverVideo["markers_json"]),
        .createdAt = Timestamp::parse(serverVideo["created_at"].text()).value_or(nowLocal()),
        .uploaded = true,
    });
}

bool VideoLibraryService::isWhole(const LocalWorkshopVideo& video)
{
    return !video.fileSizeBytes || fileSize(video.localPath) == *video.fileSizeBytes;
}

Task<> VideoLibraryService::requireWhole(LocalWorkshopVideo video)
{
    const qint64 size =
        co_await inBackground([&] { return fileExists(video.localPath) ? fileSize(video.localPath) : -1; });
    if (size < 0)
        throw Error::fileSystem(
            u"Videofilen "_s + baseName(video.localPath) + u" finns inte längre och skickades inte."_s, {});
    if (video.fileSizeBytes && size != *video.fileSizeBytes)
        throw Error::fileSystem(u"Videofilen "_s + baseName(video.localPath) + u" är skadad: den har "_s + intText(size)
                + u" byte men sparades med "_s + intText(*video.fileSizeBytes)
                + u". Den skickades inte; lägg tillbaka filen från en säkerhetskopia."_s,
            {});
}

LocalWorkshopVideo VideoLibraryService::markUploaded(LocalWorkshopVideo video, Id serverId)
{
    video.serverId = serverId;
    video.uploaded = true;
    return stored(std::move(video));
}

LocalWorkshopVideo VideoLibraryService::markServerRemoved(LocalWorkshopVideo video)
{
    video.serverId.reset();
    video.uploaded = false;
    return stored(std::move(video));
}

LocalWorkshopVideo VideoLibraryService::updateMarkers(LocalWorkshopVideo video, WorkshopVideoMarkers markers)
{
    video.markers = std::move(markers);
    return stored(std::move(video));
}

} // namespace dizur
