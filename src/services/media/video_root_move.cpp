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

qsizetype VideoRootMove::finish()
{
    const QList<Entry> moved = std::exchange(m_entries, {});
    for (const Entry& entry : moved) {
        tryRemove(entry.oldVideo);
        tryRemove(entry.oldSidecar);
    }
    return moved.size();
}

} // namespace dizur
