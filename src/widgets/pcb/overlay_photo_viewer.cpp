/*
 * Paints the back photo over the front one and, when onDrag is set, takes over the left button and
 * the wheel. A press opens a grip, moves report their steps to onDrag, and the release decides
 * whether it was a click. Events without a grip go on to PhotoCanvas.
 */
#include "widgets/pcb/overlay_photo_viewer.h"

#include "widgets/kit/buttons.h"
#include "widgets/kit/layout.h"

namespace dizur {

OverlayPhotoViewer::OverlayPhotoViewer(PhotoMemory& memory, Input front, Back back)
    : PhotoCanvas(memory, std::move(front)), m_back(std::move(back))
{
    loadWhenShown(m_back.path, u"Kunde inte öppna undersidans bild"_s,
        [this](ZoomImage photo) { m_backPhoto = std::move(photo); });
    bind(m_back.opacity, [this](double opacity) {
        m_opacity = opacity;
        update();
    });
    bind(m_back.alignment, [this](const PcbAlignment& alignment) {
        m_alignment = alignment;
        update();
    });
}

void OverlayPhotoViewer::paintContent(QPainter& painter)
{
    PhotoCanvas::paintContent(painter);
    // With a front photo, the base call has already reached paintPhotos(), which adds the back;
    // painting it here as well would blend it twice.
    if (!hasPhoto())
        paintBack(painter, contentRect());
}

void OverlayPhotoViewer::paintPhotos(QPainter& painter, const QRectF& box) const
{
    PhotoCanvas::paintPhotos(painter, box);
    // Comes last because paintBack() leaves its clip, transform and opacity on the painter.
    paintBack(painter, box);
}

void OverlayPhotoViewer::paintBack(QPainter& painter, const QRectF& box) const
{
    // Clipped before the transform, so the limit is the upright box and not the aligned back
    // photo.
    painter.setClipRect(box.toRect());
    painter.translate(box.topLeft());
    painter.setTransform(m_alignment.backImageMatrix(box.size()), true);
    painter.setOpacity(m_opacity);
    m_backPhoto.paint(painter, QRectF(QPointF(), box.size()));
}

void OverlayPhotoViewer::mousePressEvent(QMouseEvent* event)
{
    // A second button pressed during a grip ends it: the buttons are then no longer exactly the
    // left one, and the press goes to the base class.
    m_grip.reset();
    if (m_back.onDrag && event->buttons() == Qt::LeftButton && (takesTaps() || m_back.takesDrags()))
        m_grip = Grip{event->position(), event->position()};
    else
        PhotoCanvas::mousePressEvent(event);
}

void OverlayPhotoViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_grip || !event->buttons().testFlag(Qt::LeftButton))
        return PhotoCanvas::mouseMoveEvent(event);
    // `last` moves on even while drags are not taken, so a drag that is allowed midway starts
    // without a jump.
    const QPointF shift = toContent(event->position()) - toContent(std::exchange(m_grip->last, event->position()));
    if (!shift.isNull() && m_back.takesDrags())
        perform(this, [onDrag = m_back.onDrag, shift] { return onDrag(shift); });
}

void OverlayPhotoViewer::mouseReleaseEvent(QMouseEvent* event)
{
    const auto grip = std::exchange(m_grip, std::nullopt);
    if (!grip)
        PhotoCanvas::mouseReleaseEvent(event);
    else if ((event->position() - grip->start).manhattanLength() <= 5)
        clicked(event->position());
}

void OverlayPhotoViewer::wheelEvent(QWheelEvent* event)
{
    // The exponential makes equal turns up and down cancel out. A delta of 120 gives about 1.31
    // and -120 about 0.77, both inside the limits.
    if (m_back.onDrag)
        zoomBy(std::clamp(std::exp(event->angleDelta().y() / 450.0), 0.7, 1.45), event->position());
    else
        PhotoCanvas::wheelEvent(event);
}

AnyView overlayViewer(PhotoMemory& memory, PhotoCanvas::Input front, OverlayPhotoViewer::Back back)
{
    auto* viewer = new OverlayPhotoViewer(memory, std::move(front), std::move(back));
    // Makes a click handler for a factor. The centre is computed on each click, so it follows the
    // viewer's size.
    const auto zoomBy = [viewer](double factor) {
        return [viewer, factor] { viewer->zoomBy(factor, QRectF(viewer->rect()).center()); };
    };
    return stack({
        viewer,
        floatingPanel(Qt::AlignRight | Qt::AlignBottom,
            column().gap(0).of({
                iconButton(Icon::Remove, u"Zooma ut kring mitten"_s, zoomBy(1 / 1.4)).dense(),
                iconButton(Icon::Add, u"Zooma in kring mitten"_s, zoomBy(1.4)).dense(),
                iconButton(Icon::CenterFocusStrong, u"Återställ vy"_s, [viewer] { viewer->setZoom({}); }).dense(),
            })),
    });
}

View floatingPanel(Qt::Alignment corner, const View& content)
{
    return padded(8, card(content).padding(4)).align(corner);
}

} // namespace dizur
