#include "platform/shrinking.h"

#include <algorithm>
#include <vector>

namespace dizur {
namespace {

/// Where one pixel of the picture falls along an axis, in units that make both kinds of pixel whole: a pixel of the
/// picture is as many units long as the result has pixels, and a pixel of the result as many as the picture has. One
/// of the picture, never the longer, lies within one of the result or across the border between two.
struct Share {
    int into;
    quint32 inFirst;
    quint32 inSecond;
};

std::vector<Share> sharesAlong(int picture, int result)
{
    auto shares = std::vector<Share>(size_t(picture));
    for (int at = 0; at < picture; ++at) {
        const qint64 start = qint64(at) * result;
        const qint64 end = start + result;
        const int into = int(start / picture);
        const qint64 border = qint64(into + 1) * picture;
        shares[size_t(at)] = end <= border ? Share{into, quint32(result), 0}
                                           : Share{into, quint32(border - start), quint32(end - border)};
    }
    return shares;
}

void add(quint64* sums, QRgb pixel, quint64 weight)
{
    sums[0] += qRed(pixel) * weight;
    sums[1] += qGreen(pixel) * weight;
    sums[2] += qBlue(pixel) * weight;
    sums[3] += qAlpha(pixel) * weight;
}

/// About 256 KiB of rows at a time, converted from the picture's own format.
int rowsPerBand(int width)
{
    return std::max(1, 256 * 1024 / (4 * width));
}

QImage band(const QImage& image, int top, int rows, QImage::Format format)
{
    QImage view(image.constScanLine(top), image.width(), std::min(rows, image.height() - top), image.bytesPerLine(),
        image.format());
    view.setColorTable(image.colorTable());
    return view.convertToFormat(format);
}

} // namespace

QImage shrunk(QImage image, QSize size)
{
    const bool opaque = !image.hasAlphaChannel();
    const QImage::Format working = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(working); // in place, as the decoder holds the only reference
    const int width = image.width();
    const int height = image.height();
    const std::vector<Share> across = sharesAlong(width, size.width());
    const std::vector<Share> down = sharesAlong(height, size.height());
    const quint64 whole = quint64(width) * quint64(height);
    const size_t sums = size_t(size.width()) * 4;
    std::vector<quint64> line(sums);
    std::vector<quint64> row(sums);
    std::vector<quint64> nextRow(sums);
    QImage result(size, working);
    const int bandRows = rowsPerBand(width);
    QImage converted;
    for (int y = 0; y < height; ++y) {
        const QRgb* pixels = nullptr;
        if (image.format() == working) {
            pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        } else {
            if (y % bandRows == 0)
                converted = band(image, y, bandRows, working);
            pixels = reinterpret_cast<const QRgb*>(converted.constScanLine(y % bandRows));
        }
        std::ranges::fill(line, 0);
        for (int x = 0; x < width; ++x) {
            const Share& share = across[size_t(x)];
            quint64* into = line.data() + size_t(share.into) * 4;
            add(into, pixels[x], share.inFirst);
            if (share.inSecond)
                add(into + 4, pixels[x], share.inSecond);
        }
        const Share& share = down[size_t(y)];
        for (size_t at = 0; at < sums; ++at) {
            row[at] += line[at] * share.inFirst;
            nextRow[at] += line[at] * share.inSecond;
        }
        if (y + 1 < height && down[size_t(y) + 1].into == share.into)
            continue;
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(share.into));
        const auto mean = [&](size_t at) { return int((row[at] + whole / 2) / whole); };
        for (int x = 0; x < size.width(); ++x) {
            const size_t at = size_t(x) * 4;
            out[x] = qRgba(mean(at), mean(at + 1), mean(at + 2), opaque ? 255 : mean(at + 3));
        }
        std::swap(row, nextRow);
        std::ranges::fill(nextRow, 0);
    }
    if (!opaque)
        result.convertTo(QImage::Format_ARGB32); // whose pixel() gives colours, as the decoder's other pictures do
    return result;
}

} // namespace dizur
