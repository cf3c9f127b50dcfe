#include "services/media/video_root_move.h"

#include "core/files.h"
#include "services/media/video_files.h"

namespace dizur {

VideoRootMove::~VideoRootMove()
{
    for (const Entry& entry : m_entries) {
        tryRemove(entry.newVideo);
        tryRemove(videoSidecarPath(entry.newVideo));
    }
}

void VideoRootMove::copyVideos(const QString& oldRoot, const QString& newRoot)
{
    // The tree is listed whole before anything is copied, since the new root may lie inside it.
    for (const FolderEntry& entry : listFolderTree(oldRoot)) {
        if (entry.type == PathType::File && isVideoSidecar(entry.path))
            copyVideo(entry.path, newRoot);
    }
}

void VideoRootMove::copyVideo(const QString& sidecar, const QString& newRoot)
{
    std::optional<LocalWorkshopVideo> video = readVideoSidecar(sidecar);
    if (!video || !fileExists(video->localPath))
        return;
    const QString source = video->localPath;
    const QString folder = projectVideoFolder(newRoot, video->projectId);
    if (isSamePath(parentPath(source), folder) && isSamePath(parentPath(sidecar), folder))
        return;

    video->localPath = claimVideoPath(folder, baseName(source));
    m_entries.append({.oldSidecar = sidecar, .oldVideo = source, .newVideo = video->localPath});
    copyFile(source, video->localPath);
    video->fileSizeBytes = fileSize(video->localPath);
    if (video->fileSizeBytes != fileSize(source))
        throw Error::fileSystem(u"Storlekskontroll misslyckades vid flytt av lokal video"_s, source);
    writeVideoSidecar(*video);
}

VideoRootChange VideoRootMove::finish()
{
    const QList<Entry> moved = std::exchange(m_entries, {});
    VideoRootChange change{.moved = moved.size()};
    // The library already lives under the new root, so an old file that stays is only told, never a failure.
    for (const Entry& entry : moved) {
        for (const QString& old : {entry.oldVideo, entry.oldSidecar}) {
            try {
                removeFile(old);
            } catch (const Error& error) {
                change.leftBehind.append(error.message());
            }
        }
    }
    return change;
}

} // namespace dizur
