#pragma once

#include "services/media/video_library_service.h"

#include <QList>
#include <QString>

namespace dizur {

/// Moves the library's videos to another root without ever having fewer than one whole copy of each: copy them all,
/// point the library at the new root, and only then finish(). Unless finished, it removes its copies when destroyed.
class VideoRootMove {
public:
    VideoRootMove() = default;
    VideoRootMove(const VideoRootMove&) = delete;
    ~VideoRootMove();

    void copyVideos(const QString& oldRoot, const QString& newRoot);

    /// Removes the old files, as far as that is possible, and tells which are still there.
    VideoRootChange finish();

private:
    struct Entry {
        QString oldSidecar;
        QString oldVideo;
        QString newVideo;
    };

    void copyVideo(const QString& sidecar, const QString& newRoot);

    QList<Entry> m_entries;
};

} // namespace dizur
