#pragma once

#include "widgets/kit/picture.h"
#include "widgets/kit/surface.h"

namespace dizur {

struct SwipeGalleryItem {
    /// A picture that is at hand, such as PictureSource::file(). Its thumbnail shows from the start.
    PictureSource image;
    /// In its place: gives the encoded picture. It runs once at most, when its page is first shown.
    Callback<Task<QByteArray>()> loader;
    QString title;
    QString caption;
};

/// Covers the window, and ends when the gallery has closed.
Task<> openSwipeImageGallery(Surface& opener, QList<SwipeGalleryItem> items, qsizetype initialIndex = 0);

} // namespace dizur
