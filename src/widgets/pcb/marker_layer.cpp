/*
 * Draws a board's links, targets, points and pending picks over its photo, and finds the link at a
 * position. paint() turns fractions of the photo into screen positions, asks stamp() for the
 * finished image of each marker in reach and copies it there. stamp() calls the render functions
 * only on a miss and keeps what they return. Links go down first and pending picks last, so later
 * kinds cover earlier ones.
 */
#include "widgets/pcb/marker_layer.h"

#include "core/lists.h"
#include "widgets/kit/theme.h"

namespace dizur {

namespace {

// Markers lie on a photo, so their colours do not follow the theme.
const QColor yellow(0xFF, 0xFF, 0x00);
const QColor ink(0x14, 0x18, 0x1C);

constexpr int nameWidth = 76;
constexpr int nameGap = 3;
// From the middle of a link's line to the top left corner of its label. paint() and linkAt() share
// it, so a label is hit where it is drawn.
constexpr QPointF linkLabelOffset(-42, -34);
// A target of the least width, 32, is centred across its point; a wider one grows to the right.
constexpr QPointF targetOffset(-16, -17);
constexpr int maxStamps = 4000;

// Positions are fractions of the photo: with the photo at (100, 50) and 800 by 600 in size, (0.25,
// 0.5) lands on (300, 350).
QPointF onScreen(QPointF position, const QRectF& photo)
{
    return photo.topLeft() + QPointF(position.x() * photo.width(), position.y() * photo.height());
}

QLineF onScreen(const MeasurementLink& link, const QRectF& photo)
{
    return {onScreen(link.start, photo), onScreen(link.end, photo)};
}

/// A rounded box with one line of text.
struct Tag {
    QFont font;
    QSize padding;
    int minWidth = 0;
    int maxWidth = 0;
    int radius = 0;
    QColor ground;
    QColor border = Qt::transparent;

    // Rounds up, so that rounding alone never elides a text. With linkTag(), a text 50 wide gives
    // 50 + 12 = 62, raised to 66; one 200 wide is held at 140, and drawLine() elides it to the 128
    // between the paddings. std::clamp needs minWidth to be no more than maxWidth.
    QSize sizeFor(const QString& text) const
    {
        const QFontMetricsF metrics(font);
        return {std::clamp(qCeil(metrics.horizontalAdvance(text)) + 2 * padding.width(), minWidth, maxWidth),
            qCeil(metrics.height()) + 2 * padding.height()};
    }
};

Tag linkTag()
{
    return {WorkshopTheme::font(11), {6, 4}, 66, 140, 5, QColor(0x0D, 0x47, 0xA1)};
}

Tag nameTag(bool highlighted)
{
    if (highlighted)
        return {WorkshopTheme::font(11, QFont::Bold), {5, 3}, 0, nameWidth, 4, QColor(0x6B, 0x4A, 0x00), yellow};
    return {WorkshopTheme::font(10, QFont::DemiBold), {5, 3}, 0, nameWidth, 4, QColor(0x1B, 0x26, 0x32, 225)};
}

QImage render(QSize size, double pixelRatio, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    // The image holds device pixels while `draw` works in logical ones: at a ratio of 1.5, a size
    // of 24 by 24 gets 36 by 36 pixels. The ratio must be set before the painter opens, and the
    // fill is needed because a new QImage is uninitialised.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(QPointF(), size));
    return image;
}

void drawLine(QPainter& painter, const QRectF& area, const QString& text, const QFont& font, const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(
        area, Qt::AlignCenter | Qt::TextSingleLine, QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width()));
}

QImage renderTag(const Tag& tag, const QString& text, double pixelRatio)
{
    return render(tag.sizeFor(text), pixelRatio, [&](QPainter& painter, const QRectF& area) {
        paintRounded(painter, area, tag.radius, tag.ground, tag.border);
        drawLine(painter, area.adjusted(tag.padding.width(), 0, -tag.padding.width(), 0), text, tag.font, Qt::white);
    });
}

QImage renderTarget(const QString& name, const QString& label, bool tested, double pixelRatio)
{
    // The two tags only measure. Both lines get the larger size of the two, and one box with 3
    // pixels above and below surrounds them.
    const Tag top{WorkshopTheme::font(9, QFont::Bold), {4, 0}, 32, 140};
    const Tag bottom{WorkshopTheme::font(9), {4, 0}, 32, 140};
    const QSize line = top.sizeFor(name).expandedTo(bottom.sizeFor(label));
    return render({line.width(), 2 * line.height() + 6}, pixelRatio, [&](QPainter& painter, const QRectF& area) {
        paintRounded(painter, area, 6, tested ? QColor(0x81, 0xD4, 0xFA) : QColor(0xFF, 0xC1, 0x07), ink);
        drawLine(painter, QRectF(QPointF(0, 3), line), name, top.font, Qt::black);
        drawLine(painter, QRectF(QPointF(0, 3 + line.height()), line), label, bottom.font, Qt::black);
    });
}

// Gives the colour as text because it becomes part of the stamp's key; stamp() turns it back into
// a QColor.
QString dotColor(PcbSide side)
{
    return side == PcbSide::Both ? u"#E040FB"_s : side == PcbSide::Back ? u"#FFAB40"_s : u"#40C4FF"_s;
}

QImage renderDot(const QColor& color, bool highlighted, double pixelRatio)
{
    const int diameter = highlighted ? 20 : 18;
    return render({diameter, diameter}, pixelRatio, [&](QPainter& painter, const QRectF& area) {
        paintRounded(painter, area, diameter / 2.0, color, highlighted ? yellow : Qt::white, highlighted ? 3 : 2);
        paintRounded(painter, QRectF(area.center() - QPointF(2, 2), QSizeF(4, 4)), 2, ink);
    });
}

QImage renderPending(const QString& label, double pixelRatio)
{
    // paint() centres this by subtracting 12, half of the 24 here, so the two must change
    // together.
    return render({24, 24}, pixelRatio, [&](QPainter& painter, const QRectF& area) {
        paintRounded(painter, area, 12, QColor(0xD3, 0x2F, 0x2F), Qt::white, 1.5);
        drawLine(painter, area, label, WorkshopTheme::font(11, QFont::Bold), Qt::white);
    });
}

} // namespace

// The reference points into m_stamps and holds only until the next call that adds a stamp, or
// until the cache is cleared. `text` is the colour for dots and the words to show for the other
// kinds.
const QImage& MarkerLayer::stamp(Stamp kind, const QString& text, const QString& detail)
{
    // A miss inserts a null image, which the check below takes as not yet rendered. The pixel
    // ratio is not in the key, so paint() has to clear the cache when it changes.
    QImage& image = m_stamps[{int(kind), {text, detail}}];
    if (!image.isNull())
        return image;
    switch (kind) {
    case Stamp::LinkLabel: return image = renderTag(linkTag(), text, m_pixelRatio);
    case Stamp::Target:
    case Stamp::TestedTarget: return image = renderTarget(text, detail, kind == Stamp::TestedTarget, m_pixelRatio);
    case Stamp::Dot:
    case Stamp::HighlightedDot: return image = renderDot(QColor(text), kind == Stamp::HighlightedDot, m_pixelRatio);
    case Stamp::Name:
    case Stamp::HighlightedName: return image = renderTag(nameTag(kind == Stamp::HighlightedName), text, m_pixelRatio);
    case Stamp::Pending: return image = renderPending(text, m_pixelRatio);
    }
    return image;
}

void MarkerLayer::paint(QPainter& painter, QSize area, const QRectF& photo)
{
    const double pixelRatio = painter.device()->devicePixelRatio();
    // The exchange stands first so that it runs even when the cache is over its limit; otherwise
    // the new ratio would not be stored. Clearing happens only here, before any stamp of this pass
    // is in use, so one pass may exceed the limit.
    if (std::exchange(m_pixelRatio, pixelRatio) != pixelRatio || m_stamps.size() > maxStamps)
        m_stamps.clear();
    // A marker can show although its point lies outside the widget. A target reaches 140 - 16 =
    // 124 pixels to the right, and a name 10 + 3 + 76 = 89 to either side, so these margins must
    // grow with those sizes.
    const QRectF reach = QRectF(QPointF(), area).adjusted(-140, -40, 100, 40);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    // One line for each link in the same order, which lets the loop below find the label by index.
    const auto lines = mapped(markers.links, [&](const MeasurementLink& link) { return onScreen(link, photo); });
    m_linkPainter.paint(painter, area, lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const QPointF middle = lines[i].center(); reach.contains(middle))
            painter.drawImage(middle + linkLabelOffset, stamp(Stamp::LinkLabel, markers.links.at(i).label));
    }
    for (const QuickScanMarker& target : std::as_const(markers.targets)) {
        const Stamp kind = target.tested ? Stamp::TestedTarget : Stamp::Target;
        if (const QPointF centre = onScreen(target.position, photo); reach.contains(centre))
            painter.drawImage(centre + targetOffset, stamp(kind, target.name, target.label));
    }
    for (const PointMarker& point : std::as_const(markers.points)) {
        if (const QPointF centre = onScreen(point.position, photo); reach.contains(centre))
            paintPoint(painter, point, centre, area.width());
    }
    for (const PendingMarker& pick : std::as_const(markers.pending)) {
        if (const QPointF centre = onScreen(pick.position, photo); reach.contains(centre))
            painter.drawImage(centre - QPointF(12, 12), stamp(Stamp::Pending, pick.label));
    }
}

void MarkerLayer::paintPoint(QPainter& painter, const PointMarker& point, QPointF centre, int areaWidth)
{
    const QImage& dot = stamp(point.highlighted ? Stamp::HighlightedDot : Stamp::Dot, dotColor(point.side));
    const double radius = dot.deviceIndependentSize().width() / 2;
    painter.drawImage(centre - QPointF(radius, radius), dot);
    if (point.label.isEmpty())
        return;

    // This call may add a stamp and move the others, so `dot` must not be read from here on;
    // `radius` is a copy.
    const QImage& name = stamp(point.highlighted ? Stamp::HighlightedName : Stamp::Name, point.label);
    const QSizeF size = name.deviceIndependentSize();
    // Tests with the greatest name width, so the side depends on the position and not on the text.
    // For a plain dot in a widget 800 wide, 9 + 3 + 76 = 88, so names go right up to x = 712 and
    // left beyond it.
    const bool fitsRight = centre.x() + radius + nameGap + nameWidth <= areaWidth;
    const double left = fitsRight ? radius + nameGap : -radius - nameGap - size.width();
    painter.drawImage(centre + QPointF(left, -size.height() / 2), name);
}

// Goes backwards because later links are drawn on top. A label wins at once, while a line is only
// remembered, since a link further down may still have its label here. The result points into
// `markers` and is invalid once those are replaced.
const MeasurementLink* MarkerLayer::linkAt(QPointF position, const QRectF& photo) const
{
    const Tag tag = linkTag();
    const MeasurementLink* underLine = nullptr;
    for (const MeasurementLink& link : markers.links | std::views::reverse) {
        const QLineF line = onScreen(link, photo);
        // The rough box must be at least as large as any label, or clicks on the edge of a label
        // would be missed.
        const QPointF corner = line.center() + linkLabelOffset;
        // Measuring the text is the slow part.
        const bool maybeOnLabel = QRectF(corner, QSizeF(tag.maxWidth, 40)).contains(position);
        if (maybeOnLabel && QRectF(corner, tag.sizeFor(link.label)).contains(position))
            return &link;
        if (!underLine && LinkPainter::hits(line, position))
            underLine = &link;
    }
    return underLine;
}

} // namespace dizur
