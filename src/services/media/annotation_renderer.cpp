/*
 * Draws annotations, stored as fractions of the picture, at whatever pixel size is asked for.
 * `paint` prepares the painter and passes the annotations in list order to a `Surface`, so later
 * ones cover earlier ones. `flattened` runs the same painting on an image, and the tasks at the
 * end move decoding, flattening and PNG encoding to the background.
 */
#include "services/media/annotation_renderer.h"

#include "core/lists.h"
#include "core/text.h"
#include "platform/images.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <numbers>

namespace dizur {
namespace {

/// Far outside any picture. Stored numbers are held within it, since absurd ones would stall the rasteriser.
constexpr double farthestFraction = 16;

// Converts fractions to pixels for one size and draws with the given painter. It holds the painter
// by reference, so it must not outlive it.
class Surface {
public:
    Surface(QPainter& painter, QSizeF size) : m_painter(painter), m_size(size) {}

    void draw(const WorkshopAnnotation& annotation) const
    {
        const QList<QPointF> points = mapped(annotation.points, [this](QPointF point) { return place(point); });
        if (points.isEmpty())
            return;
        const QColor color = QColor::fromRgba(QRgb(annotation.color));
        const double width = length(annotation.width, 2);
        m_painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

        // The order matters: text and pen need just one point, so they come before the check that
        // the two-point shapes rely on to read `points[1]`.
        if (annotation.type == AnnotationType::text)
            drawText(trim(annotation.text.value_or(QString())), points[0], length(annotation.fontSize, 12));
        else if (annotation.type == AnnotationType::pen && points.size() == 1)
            m_painter.drawEllipse(points[0], width, width);
        else if (annotation.type == AnnotationType::pen)
            m_painter.drawPolyline(points);
        else if (points.size() < 2)
            return;
        else if (annotation.type == AnnotationType::arrow)
            drawArrow(points[0], points[1]);
        else if (annotation.type == AnnotationType::rect)
            m_painter.drawRect(QRectF(points[0], points[1]).normalized());
        else if (annotation.type == AnnotationType::ellipse)
            m_painter.drawEllipse(QRectF(points[0], points[1]).normalized());
    }

private:
    // On an 800 x 600 surface (0.5, 0.25) becomes (400, 150), and an x of 20 is held at 16, giving
    // 12800.
    QPointF place(QPointF point) const
    {
        const auto held = [](double fraction) { return std::clamp(fraction, -farthestFraction, farthestFraction); };
        return {held(point.x()) * m_size.width(), held(point.y()) * m_size.height()};
    }

    // Scales by the shorter side, so a stroke is equally thick in both directions. On 800 x 600 a
    // fraction of 0.025 gives 15 pixels; on 400 x 300 it gives 7.5, which `least` = 12 raises to
    // 12. Fractions above 1 count as 1.
    double length(double fraction, double least) const
    {
        return std::max(least, std::min(fraction, 1.0) * std::min(m_size.width(), m_size.height()));
    }

    void drawArrow(QPointF tail, QPointF tip) const
    {
        // About 148° from the arrow's direction, so each barb points back from the tip, some 32°
        // off the shaft.
        constexpr double barbAngle = 0.82 * std::numbers::pi;
        const double direction = std::atan2(tip.y() - tail.y(), tip.x() - tail.x());
        m_painter.drawLine(tail, tip);
        for (const double angle : {direction + barbAngle, direction - barbAngle})
            m_painter.drawLine(tip, tip + length(0.025, 12) * QPointF(std::cos(angle), std::sin(angle)));
    }

    void drawText(QString text, QPointF topLeft, double fontSize) const
    {
        if (text.isEmpty())
            return;
        // Laid out at one size and then scaled, so that lines break at the same words on every surface.
        constexpr int layoutSize = 64;
        const double scale = fontSize / layoutSize;
        QFont font;
        font.setPixelSize(layoutSize);
        font.setWeight(QFont::Bold);
        font.setHintingPreference(QFont::PreferNoHinting);

        // `QTextLayout` breaks lines at the line separator, not at a newline character.
        QTextLayout layout(text.remove(u'\r').replace(u'\n', QChar::LineSeparator), font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);

        m_painter.save();
        // Moved before scaling, so `topLeft` stays in surface pixels.
        m_painter.translate(topLeft);
        m_painter.scale(scale, scale);
        QPainterPath highlight;
        // With the default odd-even rule, overlapping line boxes would leave holes in the
        // highlight.
        highlight.setFillRule(Qt::WindingFill);
        layout.beginLayout();
        double top = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Divided by the scale because the layout works in unscaled units: at 800 pixels and a
            // scale of 0.25 the width is 2560, painted as 640.
            line.setLineWidth(0.8 * m_size.width() / scale);
            line.setPosition({0, top});
            top += line.height();
            highlight.addRect(line.naturalTextRect());
        }
        layout.endLayout();
        m_painter.fillPath(highlight, QColor::fromRgbF(0, 0, 0, 0.42F));
        layout.draw(&m_painter, {});
        m_painter.restore();
    }

    QPainter& m_painter;
    QSizeF m_size;
};

QImage flattened(QImage image, const WorkshopAnnotations& annotations)
{
    if (annotations.isEmpty())
        return image;
    // `QPainter` cannot draw on indexed images, and these formats keep transparency where there is
    // any.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QPainter painter(&image);
    WorkshopAnnotationPainter{annotations}.paint(painter, image.size());
    // Ends painting before the image is returned, since the painter would otherwise be destroyed
    // only afterwards.
    painter.end();
    return image;
}

} // namespace

void WorkshopAnnotationPainter::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const Surface surface(painter, size);
    for (const WorkshopAnnotation& annotation : annotations)
        surface.draw(annotation);
    painter.restore();
}

Task<QImage> decodeWorkshopImage(QByteArray bytes)
{
    // Captured by value, because this is no coroutine and its parameter is gone once it returns.
    return inBackground([bytes] { return decodeImage(bytes); });
}

Task<QImage> compositeWorkshopAnnotations(QImage image, WorkshopAnnotations annotations)
{
    return inBackground([image, annotations] { return flattened(image, annotations); });
}

Task<QByteArray> renderAnnotatedImage(QByteArray bytes, WorkshopAnnotations annotations)
{
    // References suffice here: the coroutine's frame keeps both parameters until the work is done.
    const QByteArray png = co_await inBackground([&] { return encodePng(flattened(decodeImage(bytes), annotations)); });
    if (png.isEmpty())
        throw Error(u"Kunde inte rendera markerad bild."_s);
    co_return png;
}

} // namespace dizur
