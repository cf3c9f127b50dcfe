/*
 * Finds a board in a photo by contrast with the background. The photo is scaled to a fixed width,
 * pixels unlike all four corners become a mask, and the largest connected region of the mask is
 * taken as the board. If its size, shape and distance from the border are plausible, the region's
 * outer edge is thinned out and given as fractions of the image. The steps share row-major pixel
 * indexes, so they must all use the same width.
 */
#include "models/pcb/pcb_photo_guide_outline.h"

#include <QImage>

namespace dizur {

namespace {

using Mask = std::vector<char>;
/// Pixel indexes: row × width + column.
using Region = std::vector<int>;

// The clamp repeats edge pixels where the square reaches outside the image, so the divisor holds
// everywhere. At 430 × 323 the radius is 323 / 55 = 5, which gives 11 × 11 = 121 samples.
QRgb averageAround(const QImage& image, int x, int y)
{
    const int radius = std::max(std::min(image.width(), image.height()) / 55, 2);
    int red = 0;
    int green = 0;
    int blue = 0;
    for (int row = y - radius; row <= y + radius; ++row) {
        for (int column = x - radius; column <= x + radius; ++column) {
            const QRgb pixel =
                image.pixel(std::clamp(column, 0, image.width() - 1), std::clamp(row, 0, image.height() - 1));
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    const int samples = (2 * radius + 1) * (2 * radius + 1);
    return qRgb(red / samples, green / samples, blue / samples);
}

// Compares squared colour distances, which avoids a root. A difference of 34 in each channel gives
// 3468, above the limit of 3364; 33 in each gives 3267 and is not enough.
bool differsClearly(QRgb a, QRgb b)
{
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue > 58 * 58;
}

/// The pixels that look like none of the corners.
Mask foregroundOf(const QImage& image)
{
    const int left = std::max(image.width() / 35, 3);
    const int top = std::max(image.height() / 35, 3);
    const int right = image.width() - left - 1;
    const int bottom = image.height() - top - 1;
    const std::array corners{averageAround(image, left, top), averageAround(image, right, top),
        averageAround(image, left, bottom), averageAround(image, right, bottom)};

    Mask mask;
    for (int row = 0; row < image.height(); ++row) {
        // Reading the row as QRgb needs a format of 32 bits per pixel, which fromPhoto() ensures
        // by converting to ARGB32.
        for (const QRgb pixel : std::span(reinterpret_cast<const QRgb*>(image.constScanLine(row)), image.width()))
            mask.push_back(std::ranges::all_of(corners, [&](QRgb corner) { return differsClearly(pixel, corner); }));
    }
    return mask;
}

/// Clears the set pixels that are connected to `start`, and gives them breadth first.
Region takeRegion(Mask& mask, int width, int start)
{
    Region region;
    // Clears a pixel when it is queued, not when it is handled, so no pixel enters the region
    // twice. `exists` is tested first and keeps an index outside the mask from being read.
    const auto visit = [&](bool exists, int index) {
        if (exists && std::exchange(mask[index], false))
            region.push_back(index);
    };
    visit(true, start);
    // The region is also the queue and grows during the loop, so it is walked by index; iterators
    // would be invalidated.
    for (size_t next = 0; next < region.size(); ++next) {
        const int index = region[next];
        // The column tests keep the end of one row from being joined to the start of the next,
        // although their indexes are adjacent.
        visit(index % width > 0, index - 1);
        visit(index % width < width - 1, index + 1);
        visit(index >= width, index - width);
        visit(index + width < std::ssize(mask), index + width);
    }
    return region;
}

// Takes the mask by value because takeRegion() empties it. Each region is found once, from its
// first pixel; later starts in it give nothing. The first of equally large regions wins.
Region largestRegion(Mask mask, int width)
{
    Region largest;
    for (int index = 0; index < std::ssize(mask); ++index) {
        if (Region region = takeRegion(mask, width, index); region.size() > largest.size())
            largest = std::move(region);
    }
    return largest;
}

// An empty region fails the first share test, before the division by the box's area. At 430 × 323
// the border is 4 + 1 = 5 pixels, so the box must lie within columns 5 to 424.
bool isPlausibleBoard(const Region& region, QSize image)
{
    QRect box;
    for (const int index : region)
        box |= QRect(index % image.width(), index / image.width(), 1, 1);
    const double area = double(region.size());
    const double share = area / (image.width() * image.height());
    const int border = std::max(std::min(image.width(), image.height()) / 75, 3) + 1;
    return share >= 0.04 && share <= 0.88 && double(box.right() - box.left()) / image.width() >= 0.14
        && double(box.bottom() - box.top()) / image.height() >= 0.12 && area / (box.width() * box.height()) >= 0.25
        && QRect(QPoint(), image).adjusted(border, border, -border, -border).contains(box);
}

/// The region keeps clear of the border, so the whole outside is connected to the first pixel, and holes are not.
Region outerEdge(const Region& region, QSize image)
{
    const int width = image.width();
    Mask others(size_t(width) * image.height(), true);
    for (const int index : region)
        others[index] = false;
    Mask outside(others.size());
    for (const int index : takeRegion(others, width, 0))
        outside[index] = true;

    Region edge;
    std::ranges::copy_if(region, std::back_inserter(edge), [&](int index) {
        // All four neighbours exist only because isPlausibleBoard() has refused regions near the
        // border; it must run first.
        return outside[index - 1] || outside[index + 1] || outside[index - width] || outside[index + width];
    });
    return edge;
}

} // namespace

std::optional<PcbPhotoGuideOutline> PcbPhotoGuideOutline::fromPhoto(const QImage& photo)
{
    if (photo.isNull())
        return std::nullopt;
    // A 4000 × 3000 photo gives 322.5, rounded to 323. The accepted heights are 80 to 1046, and
    // the 64-bit type holds the result for extreme proportions until that check.
    const qint64 height = qRound64(double(photo.height()) * workingWidth / photo.width());
    if (height < 80 || height * workingWidth > 450'000)
        return std::nullopt;
    const QSize size(workingWidth, int(height));
    const QImage image =
        photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);

    const Region board = largestRegion(foregroundOf(image), workingWidth);
    if (!isPlausibleBoard(board, size))
        return std::nullopt;
    const Region edge = outerEdge(board, size);
    if (edge.size() < 50)
        return std::nullopt;

    PcbPhotoGuideOutline outline{.imageSize = size};
    // The points keep the breadth-first order of the region, not an order along the edge. The step
    // is a whole number: 10000 edge pixels give step 2 and 5000 points, while 8999 give step 1 and
    // are all kept.
    for (size_t i = 0; i < edge.size(); i += std::max<size_t>(1, edge.size() / 4500)) {
        const int row = edge[i] / workingWidth;
        const int column = edge[i] % workingWidth;
        outline.points.append(QPointF((column + 0.5) / size.width(), (row + 0.5) / size.height()));
    }
    return outline;
}

} // namespace dizur
