/*
 * Paints a photo of a board, or the outline found in it, over the live camera picture. The photo
 * is decoded and its outline sought in the background; each paint then reads the current guide and
 * photo, so changed settings show at the next repaint.
 */
#include "widgets/pcb/guided_camera_view.h"

#include "core/files.h"
#include "core/lists.h"
#include "platform/images.h"

namespace dizur {

namespace {

constexpr QSize largestGuide(1600, 1600);

QRectF centredOnOrigin(QSizeF size)
{
    return {QPointF(-size.width() / 2, -size.height() / 2), size};
}

void paintOutline(QPainter& painter, const PcbPhotoGuideOutline& outline, const QRectF& photo)
{
    const auto dots = mapped(outline.points, [&](QPointF point) {
        return photo.topLeft() + QPointF(point.x() * photo.width(), point.y() * photo.height());
    });
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0xD6, 0x5A), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPoints(dots.constData(), int(dots.size()));
}

} // namespace

Task<GuidePhoto> GuidePhoto::load(QString path)
{
    // A failure inside becomes an empty value. Capturing `path` by reference holds, since the
    // coroutine's frame keeps it until the await is over.
    const auto photo = co_await orNothing(inBackground([&] {
        const QImage image = decodeImage(readFile(path), largestGuide);
        return GuidePhoto{image, PcbPhotoGuideOutline::fromPhoto(image)};
    }));
    co_return photo.value_or(GuidePhoto());
}

GuidedCameraView::GuidedCameraView(
    Value<Camera*> camera, Condition mirrorLive, Value<PhotoGuide> guide, Value<GuidePhoto> photo)
    : CameraPreview(std::move(camera), std::move(mirrorLive)), m_guide(std::move(guide)), m_photo(std::move(photo))
{
}

void GuidedCameraView::paintEvent(QPaintEvent* event)
{
    CameraPreview::paintEvent(event);
    const QRectF box = pictureRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(box);
    painter.translate(box.center());
    paintGuide(painter, box.size());
}

void GuidedCameraView::paintGuide(QPainter& painter, QSizeF box) const
{
    const PhotoGuide guide = m_guide();
    const GuidePhoto photo = m_photo();
    if (!guide.shown || photo.image.isNull())
        return;
    // Moving before scaling keeps the offset free of scale and mirroring: 0.1 in a box 800 wide is
    // 80 to the right, even when mirrored.
    painter.translate(guide.offsetX * box.width(), guide.offsetY * box.height());
    painter.scale(guide.mirroring == PhotoGuide::Mirroring::Book ? -guide.scale : guide.scale,
        guide.mirroring == PhotoGuide::Mirroring::Vertical ? -guide.scale : guide.scale);
    painter.setClipRect(centredOnOrigin(box), Qt::IntersectClip);
    painter.setOpacity(guide.opacity);

    // In a box of 800 by 450, a photo of 1600 by 1200 becomes 800 by 600 when covering, and 600 by
    // 450 when fitted.
    const QRectF target = centredOnOrigin(
        QSizeF(photo.image.size()).scaled(box, guide.cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio));
    if (guide.asOutline && photo.outline)
        paintOutline(painter, *photo.outline, target);
    else
        painter.drawImage(target, photo.image);
}

} // namespace dizur
