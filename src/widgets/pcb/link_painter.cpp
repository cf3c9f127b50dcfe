#include "widgets/pcb/link_painter.h"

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

/// An image seen along the axis on which a line advances faster, and across it.
struct Raster {
    QRgb* pixels;
    int length;
    int breadth;
    qsizetype stepAlong;
    qsizetype stepAcross;

    /// Covers the pixels from `low` to `high` across, the outer two in part.
    void cover(int along, double low, double high, const std::array<QRgb, 256>& shade) const
    {
        low = std::max(low, 0.0);
        high = std::min(high, double(breadth));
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
    for (double start = std::floor(std::max(entry, 0.0) / period) * period; start < end; start += period) {
        const auto [from, to] =
            std::minmax({line.x1() + start * direction, line.x1() + std::min(start + dash, end) * direction});
        for (int along = std::max(qRound(from), 0); along < std::min(qRound(to), raster.length); ++along) {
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
    m_layer.fill(0);

    auto* pixels = reinterpret_cast<QRgb*>(m_layer.bits());
    const Raster level{pixels, m_layer.width(), m_layer.height(), 1, m_layer.width()};
    const Raster upright{pixels, m_layer.height(), m_layer.width(), m_layer.width(), 1};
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
