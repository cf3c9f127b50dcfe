#include "widgets/pcb/photo_canvas.h"

#include <QToolTip>

namespace dizur {

namespace {

/// How far from a point, in screen pixels, a click still counts for it.
constexpr double clickTolerance = 7;

Task<> deliver(Task<ZoomImage> loading, QPointer<QWidget> canvas, std::function<void(ZoomImage)> take)
{
    const auto photo = co_await orNothing(std::move(loading));
    if (canvas) {
        take(photo.value_or(ZoomImage()));
        canvas->update();
    }
}

} // namespace

PhotoCanvas::PhotoCanvas(PhotoMemory& memory, Input input) : m_memory(memory), m_input(std::move(input))
{
    setAccessibleName(m_input.name);
    setMouseTracking(true);
    setScaleLimits(0.5, 12);
    setContentSize(m_input.photoSize.expandedTo({1, 1}));
    setZoom(memory.zoom(m_input.viewKey));
    loadWhenShown(m_input.path, [this](ZoomImage photo) { m_photo = std::move(photo); });
    bind(m_input.markers, [this](const PcbMarkers& markers) {
        m_layer.markers = markers;
        update();
    });
}

void PhotoCanvas::loadWhenShown(const QString& path, std::function<void(ZoomImage)> take)
{
    bind([this, path, take, started = false]() mutable {
        if (!std::exchange(started, true))
            perform(this, [this, path, take] { return deliver(m_memory.load(path), this, take); });
    });
}

void PhotoCanvas::paintContent(QPainter& painter)
{
    if (hasPhoto())
        return paintInBands(painter, [this, box = contentRect()](QPainter& band) { paintPhotos(band, box); });
    painter.fillRect(contentRect(), WorkshopTheme::color(Tone::SurfaceHigh));
    if (m_photo)
        paintIcon(painter, contentRect(), Icon::BrokenImage, 48, WorkshopTheme::color(Tone::OnSurfaceVariant));
}

void PhotoCanvas::paintPhotos(QPainter& painter, const QRectF& box) const
{
    m_photo->paint(painter, box);
}

void PhotoCanvas::paintOverlay(QPainter& painter)
{
    m_layer.paint(painter, size(), contentRect());
}

void PhotoCanvas::clicked(QPointF viewPoint)
{
    const QRectF photo = contentRect();
    if (const MeasurementLink* link = m_layer.linkAt(viewPoint, photo); link && m_input.onLink)
        return perform(this, [onLink = m_input.onLink, link = *link] { return onLink(link); });
    const PcbClick click{toContent(viewPoint), {clickTolerance / photo.width(), clickTolerance / photo.height()}};
    if (takesTaps() && isOnPhoto(click.position))
        perform(this, [onTap = m_input.onTap, click] { return onTap(click); });
}

void PhotoCanvas::zoomChanged()
{
    m_memory.remember(m_input.viewKey, zoom());
}

void PhotoCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons())
        showCursorFor(event->position());
    ZoomView::mouseMoveEvent(event);
}

void PhotoCanvas::showCursorFor(QPointF viewPoint)
{
    if (m_input.onLink && m_layer.linkAt(viewPoint, contentRect()))
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(takesTaps() && isOnPhoto(toContent(viewPoint)) ? Qt::CrossCursor : Qt::ArrowCursor);
}

bool PhotoCanvas::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return ZoomView::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip =
        m_input.onLink ? u"Klicka för hela mäthistoriken mellan dessa punkter"_s : u"Senaste mätningen"_s;
    QToolTip::showText(help->globalPos(), m_layer.linkAt(help->pos(), contentRect()) ? tip : QString(), this);
    return true;
}

} // namespace dizur
