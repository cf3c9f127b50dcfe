#pragma once

#include "core/task.h"
#include "models/media/workshop_video.h"

namespace dizur {

/// A project's videos on this computer, newest first. A sidecar is rewritten whole, and a video may be played, uploaded
/// and listed at the same time. So every change starts from latest() and ends in remember().
class LocalVideos {
public:
    explicit LocalVideos(Id projectId) : m_projectId(projectId) {}

    const QList<LocalWorkshopVideo>& all() const { return m_videos; }
    /// Those that the server does not have.
    QList<LocalWorkshopVideo> localOnly() const;
    std::optional<LocalWorkshopVideo> copyOf(std::optional<Id> serverId) const;

    LocalWorkshopVideo latest(const LocalWorkshopVideo& video) const;
    LocalWorkshopVideo remember(const LocalWorkshopVideo& video);

    Task<> read();

private:
    Id m_projectId;
    QList<LocalWorkshopVideo> m_videos;
    int m_changes = 0;
};

} // namespace dizur
