/*
 * Keeps a project's local videos in memory, matched by file path when one is looked up or
 * replaced, and reloads them from the video library without losing changes made meanwhile.
 */
#include "screens/projects/videos/local_videos.h"

#include "core/lists.h"
#include "services/media/video_library_service.h"

namespace dizur {

QList<LocalWorkshopVideo> LocalVideos::localOnly() const
{
    return filtered(m_videos, [](const auto& local) { return !local.serverId; });
}

std::optional<LocalWorkshopVideo> LocalVideos::copyOf(std::optional<Id> serverId) const
{
    // Two empty optionals compare equal, so without the check on serverId an empty id would match
    // the first video that was never uploaded.
    return firstWhere(m_videos, [&](const auto& local) { return serverId && local.serverId == serverId; });
}

LocalWorkshopVideo LocalVideos::latest(const LocalWorkshopVideo& video) const
{
    const auto known = std::ranges::find(m_videos, video.localPath, &LocalWorkshopVideo::localPath);
    return known != m_videos.end() ? *known : video;
}

LocalWorkshopVideo LocalVideos::remember(const LocalWorkshopVideo& video)
{
    ++m_changes;
    const auto known = std::ranges::find(m_videos, video.localPath, &LocalWorkshopVideo::localPath);
    // A known video keeps its place in the list, and a new one goes first.
    if (known != m_videos.end())
        *known = video;
    else
        m_videos.prepend(video);
    return video;
}

Task<> LocalVideos::read()
{
    // A list from before a change could lack a video's server id, and that video would be uploaded again.
    for (;;) {
        const int changes = m_changes;
        const QList<LocalWorkshopVideo> stored = co_await VideoLibraryService::listProjectVideos(m_projectId);
        // If remember() raised the count from 3 to 4 during the wait, the list just read is
        // dropped and read again.
        if (changes == m_changes) {
            m_videos = stored;
            co_return;
        }
    }
}

} // namespace dizur
