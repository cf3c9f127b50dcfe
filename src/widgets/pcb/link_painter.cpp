#include "widgets/pcb/link_painter.h"

#include "core/task.h"

#include <QThread>

namespace dizur {

namespace {

constexpr double dashLength = 7;
constexpr double dashPeriod = 12;
constexpr double lineWidth = 1.5;
constexpr double shortestLine = 0.01;

/// The line's colour at each coverage. A larger coverage is also the larger number.
const std::array<QRgb, 256>& shades()
{
    static const auto table = [] {
        std::array<QRgb, 256> shades{};
        for (int alpha = 0; alpha < 256; ++alpha)
            shades[alpha] = qPremultiply(qRgba(0x18, 0xFF, 0xFF, alpha));
        return shades;
    }();
    return table;
}

/// An image seen along the axis on which a line advances faster, and across it. Only the pixels from `first` to `last`
/// along or across are drawn, so that bands of the image can be drawn at once.
struct Raster {
    QRgb* pixels;
    int length;
    int breadth;
    qsizetype stepAlong;
    qsizetype stepAcross;
    bool isBandAlong = false;
    int first = 0;
    int last = 0;

    /// Covers the pixels from `low` to `high` across, the outer two in part.
    void cover(int along, double low, double high, const std::array<QRgb, 256>& shade) const
    {
        low = std::max(low, isBandAlong ? 0.0 : double(first));
        high = std::min(high, double(isBandAlong ? breadth : last));
        if (low >= high)
            return;
        for (int across = int(low); across < high; ++across) {
            const double coverage = std::min(high, across + 1.0) - std::max(low, double(across));
            QRgb& pixel = pixels[along * stepAlong + across * stepAcross];
            pixel = std::max(pixel, shade[int(coverage * 255)]);
        }
    }
};

/// `line` is in the raster's pixels, x along and y across.
void drawDashes(const Raster& raster, const QLineF& line, double pixelRatio)
{
    const double slope = line.dy() / line.dx();
    const double stretch = std::hypot(1, slope);
    const double halfWidth = lineWidth * pixelRatio * stretch / 2;
    const double period = dashPeriod * pixelRatio / stretch;
    const double dash = dashLength * pixelRatio / stretch;
    const double direction = line.dx() < 0 ? -1 : 1;
    const auto& shade = shades();

    // Distances from the start at which the line is within the raster's length. At a high zoom most of it is not.
    const auto [entry, exit] = std::minmax({-line.x1() * direction, (raster.length - line.x1()) * direction});
    const double end = std::min(exit, std::abs(line.dx()));
    // Where the line can touch the band, with a pixel to spare on either side.
    int lowest = 0;
    int highest = raster.length;
    if (raster.isBandAlong) {
        lowest = raster.first;
        highest = std::min(raster.last, raster.length);
    } else if (slope == 0 && (line.y1() + halfWidth < raster.first || line.y1() - halfWidth > raster.last)) {
        return;
    } else if (slope != 0) {
        const auto [near, far] = std::minmax({line.x1() - 0.5 + (raster.first - halfWidth - 1 - line.y1()) / slope,
            line.x1() - 0.5 + (raster.last + halfWidth + 1 - line.y1()) / slope});
        lowest = int(std::clamp(std::floor(near), 0.0, double(raster.length)));
        highest = int(std::clamp(std::ceil(far) + 1, 0.0, double(raster.length)));
    }
    for (double start = std::floor(std::max(entry, 0.0) / period) * period; start < end; start += period) {
        const auto [from, to] =
            std::minmax({line.x1() + start * direction, line.x1() + std::min(start + dash, end) * direction});
        for (int along = std::max(qRound(from), lowest); along < std::min(qRound(to), highest); ++along) {
            const double middle = line.y1() + (along + 0.5 - line.x1()) * slope;
            raster.cover(along, middle - halfWidth, middle + halfWidth, shade);
        }
    }
}

} // namespace

void LinkPainter::paint(QPainter& painter, QSize area, const QList<QLineF>& lines)
{
    if (lines.isEmpty() || area.isEmpty())
        return;
    const double ratio = painter.device()->devicePixelRatio();
    if (m_layer.size() != area * ratio)
        m_layer = QImage(area * ratio, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);

    // A pixel keeps the largest cover that any line gives it, so bands of rows can be drawn in any order, at once.
    constexpr int rowsPerBand = 64;
    const int bands = (m_layer.height() + rowsPerBand - 1) / rowsPerBand;
    auto* pixels = reinterpret_cast<QRgb*>(m_layer.bits());
    forEachAtOnce(bands, std::min(QThread::idealThreadCount(), 6) - 1, [&](int band) {
        const int first = band * rowsPerBand;
        const int last = std::min(first + rowsPerBand, m_layer.height());
        std::fill(pixels + qsizetype(first) * m_layer.width(), pixels + qsizetype(last) * m_layer.width(), 0);
        const Raster level{pixels, m_layer.width(), m_layer.height(), 1, m_layer.width(), false, first, last};
        const Raster upright{pixels, m_layer.height(), m_layer.width(), m_layer.width(), 1, true, first, last};
        for (const QLineF& line : lines) {
            // A damaged record can lie so far away that its pixels cannot be counted.
            if (!(line.length() >= shortestLine && line.p1().manhattanLength() + line.length() < 1e8))
                continue;
            const QLineF scaled(line.p1() * ratio, line.p2() * ratio);
            if (std::abs(line.dx()) >= std::abs(line.dy()))
                drawDashes(level, scaled, ratio);
            else
                drawDashes(upright, {scaled.p1().transposed(), scaled.p2().transposed()}, ratio);
        }
    });
    painter.drawImage(0, 0, m_layer);
}

bool LinkPainter::hits(const QLineF& line, QPointF position)
{
    const double length = line.length();
    if (length < shortestLine)
        return false;
    const double share = QPointF::dotProduct(position - line.p1(), line.p2() - line.p1()) / (length * length);
    return QLineF(position, line.pointAt(std::clamp(share, 0.0, 1.0))).length() <= 6;
}

} // namespace dizur
