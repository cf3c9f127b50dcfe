#pragma once

#include "core/files.h"
#include "widgets/kit/zoom_view.h"
#include "widgets/media/swipe_image_gallery.h"

#include <array>

namespace dizur {

/// The gallery's pictures. Only the page shown is held decoded, and what loaders deliver waits on the disk, so memory
/// does not grow with the number of photos.
class GalleryPictures {
public:
    explicit GalleryPictures(QList<SwipeGalleryItem> items) : m_items(std::move(items)) {}

    /// An item's `image` is set when its loader has delivered.
    const QList<SwipeGalleryItem>& items() const { return m_items; }

    /// Makes this the page whose picture or failure is given below. Until it has loaded there is neither.
    Task<> show(qsizetype index);
    void stop() { m_shows.next(); }

    const ZoomImage& picture() const { return m_picture; }
    const QString& failure() const { return m_failure; }

private:
    Task<> runLoader(qsizetype index);
    Task<PictureSource> putAside(qsizetype index, QByteArray bytes);

    QList<SwipeGalleryItem> m_items;
    QHash<qsizetype, QString> m_loaderFailures;
    std::optional<TempFolder> m_folder;
    /// Two pages are at work at most; those that are passed meanwhile are skipped.
    std::array<TaskQueue, 2> m_lanes;
    Generation m_shows;
    ZoomImage m_picture;
    QString m_failure;
};

} // namespace dizur
