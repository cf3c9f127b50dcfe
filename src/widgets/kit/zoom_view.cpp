/*
 * Shows a picture that can be zoomed and panned, and loads it with a spinner and a failure text.
 * Loading decodes the bytes in the background into a chain of halved copies, from which painting
 * takes the one that suits the current scale. Wheel, pinch, keys and drags all end in setZoom(),
 * which holds scale and offset within their limits, repaints and reports the change. The
 * conversions between view and content points derive from contentRect(), so they follow each
 * change of zoom or size.
 */
#include "widgets/kit/zoom_view.h"

#include "core/task.h"
#include "core/text.h"
#include "platform/images.h"
#include "widgets/kit/dynamic.h"
#include "widgets/kit/picture.h"
#include "widgets/kit/progress.h"
#include "widgets/kit/surface.h"
#include "widgets/kit/window.h"

#include <QGesture>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

namespace dizur {
namespace {

class ZoomablePicture : public Section {
public:
    ZoomablePicture(PictureSource source, double minimumScale, double maximumScale, const PictureFailure& failure)
        : m_source(std::move(source))
    {
        m_view->setScaleLimits(minimumScale, maximumScale);
        setBody(stack({
            m_view,
            loadingState().visibleWhen(m_loading),
            emptyState(Icon::BrokenImage, [this, failure] { return told(failure); }).visibleWhen(&m_failed),
        }));
        // As a picture that failed does (retryFailedPicturesOn()), such as once the shell has found the server again.
        // Bytes that are no picture stay broken.
        reloadWhenChanged(
            *this, [] { return pictureRetries(); }, [this] { return !m_reason.isEmpty() ? start() : ready(); });
    }

protected:
    // Runs for the first load and again for a retry. The old reason is cleared first, since the
    // retry in the constructor takes a reason that is left to mean that the bytes did not come.
    Task<> start() override
    {
        const auto loading = m_loading.hold();
        m_reason.clear();
        // The source is wrapped under its own key so that fetch() can note the error's message on
        // its way through; here a failure shows merely as a missing image.
        const auto image = co_await orNothing(ZoomImage::load({m_source.key, [this] { return fetch(); }}));
        m_failed = !image;
        m_view->setImage(image.value_or(ZoomImage()));
    }

private:
    /// The source's bytes, keeping why they did not come.
    Task<QByteArray> fetch()
    {
        try {
            co_return m_source.load ? co_await m_source.load() : QByteArray();
        } catch (const std::exception&) {
            m_reason = Error::current().message();
            throw;
        }
    }

    /// The failure line, followed where it says why by why the bytes did not come; a reason in the line's own words
    /// stands once.
    QString told(const PictureFailure& failure) const
    {
        const QString& line = failure.line;
        if (!failure.saysWhy || sentence(m_reason) == sentence(line))
            return line;
        return joinSentences(line, sentence(m_reason));
    }

    PictureSource m_source;
    ZoomView* m_view = new ZoomView;
    BusyFlag m_loading;
    bool m_failed = false;
    QString m_reason;
};

} // namespace

// Halves until the shorter side is at most 256: 4000 x 3000 gives 2000 x 1500, 1000 x 750, 500 x
// 375 and 250 x 188, together about a third more memory than the photo alone. A null image leaves
// no levels, which is what isNull() tests.
ZoomImage::ZoomImage(QImage image)
{
    if (image.isNull())
        return;
    // Converted once, before the copies are made, to formats that QPainter draws quickly.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    m_levels.append(image);
    while (std::min(image.width(), image.height()) > 256) {
        image = image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_levels.append(image);
    }
}

Task<ZoomImage> ZoomImage::load(PictureSource source)
{
    const auto loading = picturesLoading().hold();
    const QByteArray bytes = source.load ? co_await source.load() : QByteArray();
    // Capturing `bytes` by reference holds because the coroutine, and the array with it, waits
    // here until the decoding is done.
    co_return co_await inBackground([&] { return ZoomImage(decodeImage(bytes)); });
}

void ZoomImage::paint(QPainter& painter, const QRectF& target) const
{
    if (isNull())
        return;
    // The root of the determinant is the factor by which the transform stretches lengths, so this
    // is the width in device pixels. A target 600 wide under a doubling transform needs 1200: of
    // levels 4000, 2000 and 1000 wide, the loop stops at 2000, the smallest that need not be
    // enlarged.
    const double pixels = target.width() * std::sqrt(std::abs(painter.deviceTransform().determinant()));
    qsizetype level = 0;
    while (level + 1 < m_levels.size() && m_levels[level + 1].width() >= pixels)
        ++level;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_levels[level]);
}

ZoomView::ZoomView()
{
    sizing.fillsWidth = sizing.fillsHeight = true;
    setFocusPolicy(Qt::StrongFocus);
    grabGesture(Qt::PinchGesture);
    setAccessibleName(u"Zoombar bild"_s);
}

void ZoomView::setImage(ZoomImage image)
{
    m_image = std::move(image);
    update();
}

void ZoomView::setContentSize(QSizeF size)
{
    m_contentSize = size;
    update();
}

// `minimum` must be above zero, as zoomBy() divides by the scale, and no greater than `maximum`.
// The current zoom is not adjusted until the next setZoom().
void ZoomView::setScaleLimits(double minimum, double maximum)
{
    m_minimumScale = minimum;
    m_maximumScale = maximum;
}

// Falls back from the set proportions to the image's, then to the view's own size. At least 1 x 1,
// so that toContent() has no zero to divide by.
QSizeF ZoomView::fittedSize() const
{
    const QSizeF content = m_contentSize.isEmpty() ? QSizeF(m_image.size()) : m_contentSize;
    return (content.isEmpty() ? QSizeF(size()) : content.scaled(size(), Qt::KeepAspectRatio)).expandedTo({1, 1});
}

void ZoomView::setZoom(Zoom zoom)
{
    constexpr int freeMargin = 120;
    zoom.scale = std::clamp(zoom.scale, m_minimumScale, m_maximumScale);
    // How far the content reaches past the view on each side, negative where it is smaller.
    // Content of 1600 in a view of 800 gives 400, so the offset may run to 520 either way, which
    // brings the content's edge 120 pixels into the view.
    const QSizeF slack = (fittedSize() * zoom.scale - size()) / 2;
    const auto held = [](double offset, double room) {
        return std::clamp(offset, -std::abs(room) - freeMargin, std::abs(room) + freeMargin);
    };
    // Until it is shown the view has no size to hold the content within.
    if (isVisible())
        zoom.offset = {held(zoom.offset.x(), slack.width()), held(zoom.offset.y(), slack.height())};
    // An unchanged zoom ends here, so a zoomChanged() that sets the same zoom again does not go
    // round in circles.
    if (std::exchange(m_zoom, zoom) == zoom)
        return;
    update();
    zoomChanged();
}

// Keeps the content point under `aroundViewPoint` in place. With the pivot 100 right of the middle
// and no offset, going from scale 1 to 2 gives 100 + (0 - 100) * 2 = -100. The scale is clamped
// beforehand because the offset must follow the scale really reached. Zooming out to the minimum
// centres the content again.
void ZoomView::zoomBy(double factor, QPointF aroundViewPoint)
{
    const double scale = std::clamp(m_zoom.scale * factor, m_minimumScale, m_maximumScale);
    const QPointF pivot = aroundViewPoint - QRectF(rect()).center();
    const bool zoomedOut = factor < 1 && scale == m_minimumScale;
    setZoom({scale, zoomedOut ? QPointF() : pivot + (m_zoom.offset - pivot) * scale / m_zoom.scale});
}

QRectF ZoomView::contentRect() const
{
    QRectF area(QPointF(), fittedSize() * m_zoom.scale);
    area.moveCenter(QRectF(rect()).center() + m_zoom.offset);
    return area;
}

QPointF ZoomView::toView(QPointF contentPoint) const
{
    const QRectF area = contentRect();
    return {area.x() + contentPoint.x() * area.width(), area.y() + contentPoint.y() * area.height()};
}

QPointF ZoomView::toContent(QPointF viewPoint) const
{
    const QRectF area = contentRect();
    return {(viewPoint.x() - area.x()) / area.width(), (viewPoint.y() - area.y()) / area.height()};
}

void ZoomView::paintContent(QPainter& painter)
{
    m_image.paint(painter, contentRect());
}

bool ZoomView::event(QEvent* event)
{
    if (event->type() != QEvent::Gesture)
        return Widget::event(event);
    // The factor is the change since the last step, so it is multiplied in each time. The pinch
    // reports its centre in screen coordinates.
    if (const auto* pinch = static_cast<QPinchGesture*>(static_cast<QGestureEvent*>(event)->gesture(Qt::PinchGesture)))
        zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
    return true;
}

void ZoomView::paintInBands(QPainter& painter, const std::function<void(QPainter&)>& draw)
{
    const double ratio = painter.device()->devicePixelRatio();
    const QSize area = size() * ratio;
    if (area.isEmpty())
        return;
    if (m_layer.size() != area)
        m_layer = QImage(area, QImage::Format_ARGB32_Premultiplied);
    // Each band is an image of its own over the layer's rows, so that its painter touches no other band's pixels.
    // Drawn over a clear layer, what lies over the view afterwards is what drawing straight onto it gives.
    constexpr int rowsPerBand = 64;
    // Rounded up, so the last band may be lower: 1000 rows make 16 bands, the last with 40 rows.
    const int bands = (area.height() + rowsPerBand - 1) / rowsPerBand;
    // Taken once before the threads start, as bits() may detach the image and move its pixels.
    uchar* const rows = m_layer.bits();
    const qsizetype stride = m_layer.bytesPerLine();
    forEachAtOnce(bands, std::min(QThread::idealThreadCount(), 6) - 1, [&](int band) {
        const int first = band * rowsPerBand;
        const int height = std::min(rowsPerBand, area.height() - first);
        QImage part(rows + first * stride, area.width(), height, stride, QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        part.setDevicePixelRatio(ratio);
        QPainter bandPainter(&part);
        // Shifts the view up by the band's first row, in view coordinates: row 128 at a ratio of 2
        // is 64.
        bandPainter.translate(0, -first / ratio);
        draw(bandPainter);
    });
    m_layer.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(), m_layer);
}

void ZoomView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Keeps a transform, clip or hint set by paintContent() from reaching the overlay.
    painter.save();
    paintContent(painter);
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlay(painter);
}

void ZoomView::wheelEvent(QWheelEvent* event)
{
    // One notch of 120 zooms by 1.25, one back by 0.8, and smaller steps in proportion.
    zoomBy(std::pow(1.25, event->angleDelta().y() / 120.0), event->position());
}

void ZoomView::mousePressEvent(QMouseEvent* event)
{
    m_lastPointer = event->position();
    m_dragging = false;
}

void ZoomView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_lastPointer || !event->buttons())
        return;
    const QPointF distance = event->position() - *m_lastPointer;
    // The last pointer stays at the press until the threshold is passed, so slow movement adds up:
    // two steps of 3 pixels make 6, start the drag and pan by all 6. Once set, the flag holds
    // until the next press.
    m_dragging |= distance.manhattanLength() > 5;
    if (!m_dragging)
        return;
    m_lastPointer = event->position();
    setZoom({m_zoom.scale, m_zoom.offset + distance});
}

void ZoomView::mouseReleaseEvent(QMouseEvent* event)
{
    if (std::exchange(m_lastPointer, std::nullopt) && !m_dragging && event->button() == Qt::LeftButton)
        clicked(event->position());
}

void ZoomView::keyPressEvent(QKeyEvent* event)
{
    // 0.8 is the inverse of 1.25, so plus and then minus restores the scale, unless a limit cut
    // in.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)
        zoomBy(event->key() == Qt::Key_Plus ? 1.25 : 0.8, QRectF(rect()).center());
    else
        event->ignore();
}

AnyView ui::zoomablePicture(
    Value<PictureSource> source, double minimumScale, double maximumScale, const PictureFailure& failure)
{
    return rebuildOn(source,
        [=](const PictureSource& now) { return make<ZoomablePicture>(now, minimumScale, maximumScale, failure); });
}

} // namespace dizur
