#pragma once

#include "widgets/kit/zoom_view.h"

namespace dizur {

/// What outlives a workspace's canvases: the zoom of each view, and the two photos last shown, which are the two sides
/// of a board.
class PhotoMemory {
public:
    /// The task does not need this object. A photo that failed is read again, and so is a file that has been replaced
    /// since it was read, as when a sync fetched a damaged copy anew.
    Task<ZoomImage> load(const QString& path);

    /// An empty key is never remembered.
    Zoom zoom(const QString& viewKey) const { return m_zooms.value(viewKey); }
    void remember(const QString& viewKey, Zoom zoom);
    /// Lets a view that has no zoom of its own start from another's.
    void carryZoom(const QString& fromKey, const QString& toKey);

private:
    struct Kept {
        QString path;
        /// The file as it was when it was read.
        QString version;
        Completer<ZoomImage> photo;
    };

    QList<Kept> m_photos;
    QHash<QString, Zoom> m_zooms;
};

} // namespace dizur
