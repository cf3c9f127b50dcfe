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

QList<LocalWorkshopVideo> videosOf(Id projectId)
{
    QList<LocalWorkshopVideo> videos;
    for (const FolderEntry& entry : listFolder(projectFolder(projectId))) {
        const auto video = listedVideo(entry);
        if (video && video->projectId == projectId && fileExists(video->localPath))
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

/// A leftover of a failed download is replaced, but never a video of the library: a server may give a deleted video's
/// id to a new one, and our copy of the old one is then the only one.
QString downloadTarget(const QString& folder, const QString& name)
{
    const QString path = joinPath(folder, name);
    return fileExists(path) && fileExists(videoSidecarPath(path)) ? claimVideoPath(folder, name) : path;
}

void checkWritable(const QString& folder)
{
    const QString probe = joinPath(folder, u".dizur_write_test_"_s + intText(nowUtc().microseconds()) + u".tmp"_s);
    const auto cleanUp = qScopeGuard([&probe] { tryRemove(probe); });
    writeFile(probe, "ok");
    removeFile(probe);
}

qsizetype changeRoot(const QString& newRoot, bool moveExisting)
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

Task<qsizetype> VideoLibraryService::setLocalRoot(QString newRoot, bool moveExisting)
{
    if (isBlank(newRoot))
        throw Error::argument(u"Videomappen får inte vara tom."_s);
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
    const QString target = downloadTarget(projectFolder(projectId), name);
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
