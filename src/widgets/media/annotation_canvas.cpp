/*
 * Shows a photo with its annotations and turns mouse input into edits in normalized photo
 * coordinates. The editing object holds the annotations and the tool; the canvas keeps a reference
 * to it, so it must outlive the canvas. Painting goes through two cached layers: one with the
 * photo and the markings below a moved one, the other with those above it. Thus a drag repaints
 * just the marking that moves.
 */
#include "widgets/media/annotation_canvas.h"

#include "widgets/media/photo_stage.h"

#include <QMouseEvent>
#include <QPainter>

namespace dizur {

AnnotationCanvas::AnnotationCanvas(AnnotationEditing& editing, ZoomImage photo, Handler<QPointF> onTextPress)
    : m_editing(editing), m_photo(std::move(photo)), m_onTextPress(std::move(onTextPress))
{
    sizing.fillsWidth = sizing.fillsHeight = true;
    setAccessibleName(u"Bild att markera"_s);
    // The bottom layer covers the whole view, black bars included, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bind([this] {
        setCursor(m_editing.tool() == AnnotationTool::Move ? Qt::SizeAllCursor : Qt::CrossCursor);
        update();
    });
}

// The largest centred fit: a 4000 x 3000 photo in a 1000 x 600 view takes 800 x 600, starting at x
// = 100.
QRectF AnnotationCanvas::photoRect() const
{
    QRectF area(QPointF(), QSizeF(m_photo.size()).scaled(size(), Qt::KeepAspectRatio));
    area.moveCenter(QRectF(rect()).center());
    return area;
}

// Not clamped: a drag that leaves the photo gives values below 0 or above 1.
QPointF AnnotationCanvas::normalized(QPointF position) const
{
    const QRectF area = photoRect();
    return {(position.x() - area.x()) / area.width(), (position.y() - area.y()) / area.height()};
}

const QImage& AnnotationCanvas::refreshed(Layer& layer, const WorkshopAnnotations& wanted)
{
    const QSize pixels = size() * devicePixelRatio();
    // True when the size is the same and the new list starts with what is already painted. From
    // [a, b] to [a, b, c] just c is added; back to [a] the layer is built anew.
    const bool onlyGrew = layer.image.size() == pixels && wanted.mid(0, layer.painted.size()) == layer.painted;
    const bool isBottom = &layer == &m_below;
    if (!onlyGrew) {
        // This also empties `painted`, so that all of `wanted` counts as added below.
        layer = {QImage(pixels, isBottom ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied)};
        layer.image.setDevicePixelRatio(devicePixelRatio());
        layer.image.fill(isBottom ? Qt::black : Qt::transparent);
    }
    QPainter painter(&layer.image);
    if (!onlyGrew && isBottom)
        m_photo.paint(painter, photoRect());
    const WorkshopAnnotations added = wanted.mid(layer.painted.size());
    // When a move ends, the markings above the moved one are already painted at this size: lay that layer over
    // rather than painting each of them again, which takes a frame or two on a large photo.
    const bool coversAbove = isBottom && onlyGrew && !added.isEmpty() && m_above.image.size() == pixels
        && !m_above.painted.isEmpty() && added.sliced(1) == m_above.painted;
    // Say b of [a, b, c, d] was moved: the bottom layer holds [a] and the upper one [c, d]. When
    // the move ends, [b, c, d] is added, so b is painted and the upper image laid over it.
    paintAnnotations(painter, photoRect(), m_photo.size(), coversAbove ? added.first(1) : added);
    if (coversAbove)
        painter.drawImage(0, 0, m_above.image);
    layer.painted = wanted;
    return layer.image;
}

void AnnotationCanvas::paintEvent(QPaintEvent*)
{
    const WorkshopAnnotations& items = m_editing.items();
    const std::optional<qsizetype> moving = m_editing.movingIndex();
    QPainter painter(this);
    // With no move under way this layer holds all the markings, and the upper layer is left as it
    // was, for refreshed() to reuse when a move has just ended.
    painter.drawImage(0, 0, refreshed(m_below, items.first(moving.value_or(items.size()))));
    if (moving) {
        paintAnnotations(painter, photoRect(), m_photo.size(), {items[*moving]});
        painter.drawImage(0, 0, refreshed(m_above, items.sliced(*moving + 1)));
    }
    if (const auto& active = m_editing.activeAnnotation())
        paintAnnotations(painter, photoRect(), m_photo.size(), {*active});
    else if (const WorkshopAnnotation* selected = m_editing.selected())
        paintHandles(painter, *selected);
}

void AnnotationCanvas::paintHandles(QPainter& painter, const WorkshopAnnotation& annotation) const
{
    const QRectF area = photoRect();
    // Sizes are reckoned in photo pixels and then scaled to the view: for a 4000 x 3000 photo
    // shown 800 wide, the radius is 27 * 0.2 = 5.4 and the outline 6 * 0.2 = 1.2.
    const double scale = area.width() / m_photo.size().width();
    const double shorterSide = std::min(m_photo.size().width(), m_photo.size().height());
    const double radius = std::max(6.0, 0.009 * shorterSide) * scale;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(Qt::black, std::max(2.0, 0.002 * shorterSide) * scale));
    for (const QPointF point : annotation.points)
        painter.drawEllipse(
            area.topLeft() + QPointF(point.x() * area.width(), point.y() * area.height()), radius, radius);
}

void AnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    // A press on the bars beside the photo is not recorded, so the move and release that follow do
    // nothing.
    if (event->button() == Qt::LeftButton && photoRect().contains(event->position()))
        m_pressedAt = event->position();
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    constexpr int tremor = 3;
    if (!m_pressedAt || (!m_dragging && (event->position() - *m_pressedAt).manhattanLength() <= tremor))
        return;
    // The drag begins where the button went down, not where the tremor limit was passed, so the
    // marking starts at the point the user chose.
    if (!std::exchange(m_dragging, true))
        m_editing.beginDrag(normalized(*m_pressedAt));
    m_editing.dragTo(normalized(event->position()));
    update();
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    // The press is cleared before the editing is told, and a click counts at the place where it
    // was pressed, not released.
    const QPointF point = normalized(*std::exchange(m_pressedAt, std::nullopt));
    if (std::exchange(m_dragging, false))
        m_editing.endDrag();
    else if (m_editing.tool() == AnnotationTool::Text)
        perform(this, [this, point] { return m_onTextPress(point); });
    else
        m_editing.press(point);
    stateChanged();
}

} // namespace dizur
