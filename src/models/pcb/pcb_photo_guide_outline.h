#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QImage;

namespace dizur {

/// The outer edge of a board that lies on a fairly even background, which must show in all four corners of the photo.
struct PcbPhotoGuideOutline {
    /// Photos are searched at this width.
    static constexpr int workingWidth = 430;

    QSizeF imageSize;
    /// Centres of edge pixels, in fractions of the image.
    QList<QPointF> points;

    /// Nothing when the photo shows no plausible board.
    static std::optional<PcbPhotoGuideOutline> fromPhoto(const QImage& photo);
};

} // namespace dizur
