#pragma once

#include "widgets/kit/view.h"

#include <QImage>

namespace dizur {

/// Where a picture's encoded bytes come from.
struct PictureSource {
    /// Names the content among all pictures of all accounts; equal keys share a cache entry. Empty for no picture.
    QString key;
    /// Capture by value. Empty bytes mean that there is no picture.
    Callback<Task<QByteArray>()> load;

    /// A file or an embedded resource.
    static PictureSource file(const QString& path);
    static PictureSource bytes(const QByteArray& encoded);

    bool operator==(const PictureSource& other) const { return key == other.key; }
};

class PictureView : public ViewOf<PictureView> {
public:
    using ViewOf::ViewOf;

    /// Fills its area and is cropped, where it would otherwise fit whole.
    PictureView cover() const;
    PictureView radius(int pixels) const;
    /// Shown while there is no picture.
    PictureView placeholder(Icon icon) const;
    /// Shown when it cannot be loaded or decoded: a broken picture unless set, and a text under it if there is room and
    /// on hover. The text is said whole; without one, the reason why the load failed is said.
    PictureView failure(Icon icon, const QString& text = {}) const;
    /// A framed square for a list. It shows the icon whenever it has no picture, be that loading, missing or broken.
    PictureView asTile(Icon icon, int side) const;
    /// Tells no failure, on hover or to a screen reader: it only shows its icon.
    PictureView silentOnFailure() const;
};

inline namespace ui {

/// Loads when it comes into sight, decodes off the UI thread at the size shown, and is kept in a bounded cache.
/// Give it a size; with none it takes its column's width and the picture's proportions.
PictureView picture(Value<PictureSource> source);

} // namespace ui

void clearPictureCache();

/// A picture whose bytes could not be had says why, and asks for them again each time `counter` has moved, as the
/// count of the server's returns does. Bytes that are no picture stay broken.
void retryFailedPicturesOn(Callback<int()> counter);
/// That counter as it stands now, or 0 without one.
int pictureRetries();

/// Whether any picture is on its way. Whoever loads one holds it.
BusyFlag& picturesLoading();

} // namespace dizur
