/*
 * Loads photos, paints them with markers and failure messages on top, and turns clicks into calls
 * of onLink or onTap. Each loadWhenShown() adds an entry to m_loads, and its index identifies it
 * through start() and deliver(), which hands over the photo or records the failure. Entries are
 * never removed, so an index stays valid for the canvas's life.
 */
#include "widgets/pcb/photo_canvas.h"

#include "core/text.h"

#include <QToolTip>

namespace dizur {

namespace {

/// How far from a point, in screen pixels, a click still counts for it.
constexpr double clickTolerance = 7;

} // namespace

PhotoCanvas::PhotoCanvas(PhotoMemory& memory, Input input) : m_memory(memory), m_input(std::move(input))
{
    setAccessibleName(m_input.name);
    setMouseTracking(true);
    setScaleLimits(0.5, 12);
    // An empty size is raised to 1 by 1, so the content has no side of zero length.
    setContentSize(m_input.photoSize.expandedTo({1, 1}));
    setZoom(memory.zoom(m_input.viewKey));
    loadWhenShown(m_input.path, u"Kunde inte öppna bilden"_s, [this](ZoomImage photo) { m_photo = std::move(photo); });
    // Reads a failed photo again once the count differs from the one stored at its failure: failed
    // at 3, it waits until the count is no longer 3. start() clears failedAt, so a load under way
    // is not started twice.
    bind([this] {
        for (qsizetype index = 0; index < qsizetype(m_loads.size()); ++index) {
            if (const auto failedAt = m_loads[index].failedAt; failedAt && *failedAt != pictureRetries())
                start(index);
        }
    });
    bind(m_input.markers, [this](const PcbMarkers& markers) {
        m_layer.markers = markers;
        update();
    });
}

void PhotoCanvas::loadWhenShown(const QString& path, const QString& failure, std::function<void(ZoomImage)> take)
{
    // The index is captured rather than a reference, because adding another load can move the
    // vector's elements.
    const auto index = qsizetype(m_loads.size());
    m_loads.push_back({.path = path, .failure = failure, .take = std::move(take)});
    bind([this, index] {
        // Keeps a further run of this binding from loading the photo again.
        if (!m_loads[index].started)
            start(index);
    });
}

void PhotoCanvas::start(qsizetype index)
{
    Load& load = m_loads[index];
    load.started = true;
    load.failedAt.reset();
    perform(this, [this, index, path = load.path] { return deliver(m_memory.load(path), this, index); });
}

// Static, with the canvas in a QPointer, because the canvas may be destroyed while the photo
// loads. Nothing of it may be touched before the check after the wait.
Task<> PhotoCanvas::deliver(Task<ZoomImage> loading, QPointer<PhotoCanvas> canvas, qsizetype index)
{
    QString reason;
    const auto photo = co_await orNothing(std::move(loading), &reason);
    if (!canvas)
        co_return;
    Load& load = canvas->m_loads[index];
    // A failure hands over a null photo. For the front photo this changes m_photo from empty,
    // which means loading, to null, which means unreadable.
    load.take(photo.value_or(ZoomImage()));
    load.failedAt = photo ? std::nullopt : std::optional(pictureRetries());
    load.told = photo ? QString() : joinSentences(load.failure, sentence(reason));
    // Said where a user can find it, and by assistive technology.
    canvas->setAccessibleDescription(canvas->told());
    canvas->update();
}

QString PhotoCanvas::told() const
{
    QStringList sentences;
    for (const Load& load : m_loads) {
        if (!load.told.isEmpty())
            sentences.append(load.told);
    }
    return sentences.join(u' ');
}

void PhotoCanvas::paintContent(QPainter& painter)
{
    // The box is computed once here and copied, so the bands, which are painted on several
    // threads, all use the same one.
    if (hasPhoto())
        return paintInBands(painter, [this, box = contentRect()](QPainter& band) { paintPhotos(band, box); });
    painter.fillRect(contentRect(), WorkshopTheme::color(Tone::SurfaceHigh));
    if (m_photo)
        paintIcon(painter, contentRect(), Icon::BrokenImage, 48, WorkshopTheme::color(Tone::OnSurfaceVariant));
}

void PhotoCanvas::paintTold(QPainter& painter)
{
    const QString text = told();
    if (text.isEmpty())
        return;
    // Centres on the visible part of the photo, so the message stays in view when zoomed in.
    const QRectF shown = contentRect() & QRectF(rect());
    constexpr int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    painter.setFont(WorkshopTheme::font(12));
    // Leaves 24 pixels on each side, within 120 and 420: a canvas 300 wide gives 252, one 1000
    // wide gives 420.
    const double wide = std::min(420.0, std::max(width() - 48.0, 120.0));
    QRectF place = painter.boundingRect(QRectF(0, 0, wide, 10000), flags, text);
    // The measured box may be narrower than the width it was wrapped at; restoring that width
    // keeps the line breaks the same when drawn.
    place.setWidth(wide);
    // Beneath the broken picture's icon; over the photo that did come, on a ground of its own.
    place.moveCenter(shown.center() + QPointF(0, hasPhoto() ? 0 : 34 + place.height() / 2));
    if (hasPhoto())
        paintRounded(painter, place.adjusted(-12, -8, 12, 8), 8, WorkshopTheme::color(Tone::SurfaceHigh));
    painter.setPen(WorkshopTheme::color(Tone::OnSurfaceVariant));
    painter.drawText(place, flags, text);
}

void PhotoCanvas::paintPhotos(QPainter& painter, const QRectF& box) const
{
    // Needs m_photo to be set; paintContent() checks hasPhoto() before it comes here.
    m_photo->paint(painter, box);
}

void PhotoCanvas::paintOverlay(QPainter& painter)
{
    m_layer.paint(painter, size(), contentRect());
    paintTold(painter);
}

void PhotoCanvas::clicked(QPointF viewPoint)
{
    const QRectF photo = contentRect();
    // A link goes before the photo beneath it, but without onLink the click falls through to
    // onTap. The link is copied because the pointer leads into the markers, which may be replaced
    // before the handler is done.
    if (const MeasurementLink* link = m_layer.linkAt(viewPoint, photo); link && m_input.onLink)
        return perform(this, [onLink = m_input.onLink, link = *link] { return onLink(link); });
    // Turns the tolerance into fractions of the photo as it is shown: 7 pixels are 0.01 at a width
    // of 700 and 0.005 at 1400, so the reach on the screen is the same at any zoom.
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

// Makes the same choices in the same order as clicked(), so the cursor tells what a click would
// do.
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
    // Away from links the tip is the failure message. When nothing failed that is empty, and
    // QToolTip then hides the tip.
    QToolTip::showText(help->globalPos(), m_layer.linkAt(help->pos(), contentRect()) ? tip : told(), this);
    return true;
}

} // namespace dizur
