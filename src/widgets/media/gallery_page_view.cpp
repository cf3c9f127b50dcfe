/*
 * Shows one picture that can be zoomed, and turns a sideways drag into a request for another page.
 * The press decides who gets the drag: when zoomed, m_swipe stays empty and ZoomView handles it,
 * otherwise samples gather there until the release judges them. The slide itself starts when
 * turnPage() is called, and paintContent() then draws the old and the new picture side by side.
 */
#include "widgets/media/gallery_page_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace dizur {

int swipeDirection(double distance, double velocity)
{
    // Either is enough: 100 px dragged slowly to the right gives -1, and 30 px to the left at
    // -1200 px/s gives 1.
    constexpr double farEnough = 90;
    constexpr double fastEnough = 950;
    if (std::abs(distance) < farEnough && std::abs(velocity) < fastEnough)
        return 0;
    return distance < 0 || velocity < -fastEnough ? 1 : -1;
}

GalleryPageView::GalleryPageView(Value<ZoomImage> picture, Handler<int> onSwipe) : m_onSwipe(std::move(onSwipe))
{
    setScaleLimits(1, 6);
    bind(std::move(picture), [this](const ZoomImage& now) { setImage(now); });
}

void GalleryPageView::turnPage(int direction)
{
    // Grabbed before the zoom is reset, so that the old page slides out as it was last seen.
    QPixmap shown(size() * devicePixelRatio());
    shown.setDevicePixelRatio(devicePixelRatio());
    shown.fill(Qt::black);
    if (QPainter painter; painter.begin(&shown))
        ZoomView::paintContent(painter);
    m_leaving = shown;
    m_direction = direction;
    m_remaining = 1;
    setZoom({});
    animate(this, 220, [this](double done) {
        m_remaining = 1 - done;
        update();
    });
}

void GalleryPageView::paintContent(QPainter& painter)
{
    if (m_remaining > 0) {
        // At 800 px wide, direction 1 and a quarter left to go, the new picture stands at 200 and
        // the old one at -600.
        painter.translate(qRound(m_direction * m_remaining * width()), 0);
        painter.drawPixmap(-m_direction * width(), 0, m_leaving);
    }
    ZoomView::paintContent(painter);
}

void GalleryPageView::mousePressEvent(QMouseEvent* event)
{
    m_swipe.clear();
    if (isZoomed())
        ZoomView::mousePressEvent(event);
    else if (event->button() == Qt::LeftButton)
        m_swipe.append({event->position().x(), event->timestamp()});
}

void GalleryPageView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_swipe.isEmpty())
        ZoomView::mouseMoveEvent(event);
    else
        m_swipe.append({event->position().x(), event->timestamp()});
}

void GalleryPageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_swipe.isEmpty())
        return ZoomView::mouseReleaseEvent(event);
    m_swipe.append({event->position().x(), event->timestamp()});
    const int direction = swipeDirection(m_swipe.last().x - m_swipe.first().x, releaseVelocity());
    m_swipe.clear();
    if (direction != 0)
        perform(this, [this, direction] { return m_onSwipe(direction); });
}

/// Over the last tenth of a second. A click that slips a pixel or two has none.
double GalleryPageView::releaseVelocity() const
{
    const Sample last = m_swipe.last();
    // The last sample meets the condition itself, so there is something to dereference.
    const Sample first =
        *std::ranges::find_if(m_swipe, [&](Sample each) { return each.milliseconds + 100 >= last.milliseconds; });
    // Equal times would divide by zero below.
    if (last.milliseconds <= first.milliseconds || std::abs(last.x - first.x) < 10)
        return 0;
    // -60 px in 50 ms gives -1200.
    return (last.x - first.x) * 1000 / double(last.milliseconds - first.milliseconds);
}

void GalleryPageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_swipe.clear();
    if (isZoomed())
        setZoom({});
    else
        zoomBy(2.5 / zoom().scale, event->position());
}

} // namespace dizur
