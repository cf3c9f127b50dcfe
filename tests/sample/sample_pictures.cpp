/*
 * Draws made-up circuit board pictures and hands them out as PNG, or as JPEG for photos. The
 * variant number seeds the drawing, and the encoded bytes are kept per variant, so repeated calls
 * give identical content and hashes.
 */
#include "platform/images.h"
#include "sample/sample_workshop.h"

#include <QBuffer>
#include <QRandomGenerator>

namespace dizur {
namespace {

void drawChip(QPainter& painter, const QRect& body)
{
    // The pins are drawn as strips right across the chip, reaching 7 pixels out on both sides. The
    // body must come after them to cover their middle.
    for (int x = body.left() + 6; x < body.right() - 6; x += 12)
        painter.fillRect(x, body.top() - 7, 5, body.height() + 14, QColor(205, 205, 210));
    painter.fillRect(body, QColor(32, 32, 36));
}

QByteArray drawPicture(int variant)
{
    QImage image(480, 360, QImage::Format_RGB32);
    // The remainder keeps the hue within the circle for variants from 0 up: variant 4 gives 408,
    // which becomes 48.
    image.fill(QColor::fromHsv((140 + variant * 67) % 360, 170, 95));
    // The picture follows from the order of the random calls, so adding or moving one changes the
    // picture of each variant. The braces around the arguments below matter too: they fix the
    // order from left to right, which parentheses would not.
    QRandomGenerator random{quint32(variant)};
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 150, 70), 3));
    for (int trace = 0; trace < 14; ++trace) {
        const QPoint start{random.bounded(480), random.bounded(360)};
        const QPoint end{random.bounded(480), random.bounded(360)};
        painter.drawPolyline(QPolygon({start, QPoint(end.x(), start.y()), end}));
        painter.drawEllipse(end, 5, 5);
    }
    for (int chip = 0; chip < 3; ++chip)
        drawChip(painter, {30 + chip * 150, random.bounded(40, 270), random.bounded(70, 125), 48});
    // The painter must let go of the image before it is encoded.
    painter.end();

    QBuffer buffer;
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

QByteArray samplePicture(int variant)
{
    static QHash<int, QByteArray> drawn;
    if (!drawn.contains(variant))
        drawn[variant] = drawPicture(variant);
    return drawn[variant];
}

QByteArray samplePhoto(int variant)
{
    static QHash<int, QByteArray> encoded;
    if (!encoded.contains(variant))
        encoded[variant] = encodeJpeg(decodeImage(samplePicture(variant)));
    return encoded[variant];
}

} // namespace dizur
