#include "platform/images.h"

#include "core/error.h"
#include "platform/picture_headers.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <mutex>

namespace dizur {
namespace {

/// Room for 500 megapixels, for a format whose header tells no size: Qt's own limit refuses large photos, and with none
/// a forged header could claim all memory. A picture larger than a camera's is refused before, by largestPixels.
constexpr int allocationLimitMiB = 2048;

/// The most pixels that a picture may have. The largest sensors of cameras sold today take 200 megapixels (phones, at
/// 16320 × 12240) and 150 (medium format, at 14204 × 10652); a quarter more leaves room for what comes next. A picture
/// that claims more, such as 22000 × 22000 of one colour in 2 MB, would take seconds and gigabytes to decode, in every
/// view that shows it, for nothing that a workshop photographs.
constexpr qint64 largestPixels = 250'000'000;

QString dimensionsOf(QSize size)
{
    return QString::number(size.width()) + u" × "_s + QString::number(size.height());
}

void requireCameraSize(QSize size)
{
    if (qint64(size.width()) * size.height() > largestPixels)
        throw OversizedPicture(size);
}

class Decoder {
public:
    explicit Decoder(const QByteArray& bytes)
    {
        static std::once_flag limitLifted;
        std::call_once(limitLifted, [] { QImageReader::setAllocationLimit(allocationLimitMiB); });
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDecideFormatFromContent(true);
        m_reader.setAutoTransform(true);
        m_reader.setDevice(&m_buffer);
    }

    /// Fails, from the headers, when the picture is larger than a camera's or its pixels are not all there. A picture
    /// inside another, as in an icon, is measured itself, rather than by the directory around it.
    QSize uprightSize() const
    {
        const PictureHeaders inside = inspectPicture(m_buffer.data(), format());
        requireCameraSize(inside.largest);
        const QSize size = turned(inside.decodedSize.value_or(m_reader.size()));
        requireCameraSize(size);
        return size;
    }
    QByteArray format() const { return m_reader.canRead() ? m_reader.format() : QByteArray(); }

    /// JPEG skips most of its work at a smaller size; the other formats would only scale afterwards, and worse, and
    /// are bounded by their size alone.
    void aimAt(QSize upright)
    {
        if (m_reader.format() == "jpeg")
            m_reader.setScaledSize(turned(upright));
    }

    QImage read()
    {
        QImage image = m_reader.read();
        if (image.isNull())
            throw Error::format(u"Bilden kunde inte läsas."_s);
        requireCameraSize(image.size()); // of a format whose header tells no size
        // Qt would scale a picture with a palette, such as a scanned drawing, into dither.
        if (image.colorCount() > 0)
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        return image;
    }

private:
    QSize turned(QSize size) const
    {
        return m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
    }

    QBuffer m_buffer;
    QImageReader m_reader;
};

QSize fitted(QSize size, QSize limit)
{
    const QSize box(
        limit.width() > 0 ? limit.width() : size.width(), limit.height() > 0 ? limit.height() : size.height());
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1});
}

/// Whether the end of image follows the first scan of the picture itself: the markers before it are skipped by their
/// lengths, since a thumbnail in the EXIF block has its own scan and end. A camera may append data after the end.
bool jpegEnds(const QByteArray& bytes)
{
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && quint8(bytes[at]) == 0xFF) {
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xDA) // searched from the end, where it lies, rather than through the whole scan
            return bytes.lastIndexOf("\xFF\xD9") >= at + 2;
        at += 2 + ((quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]));
    }
    return false;
}

/// The format that the first bytes name, of those whose end can be told; empty for any other. Asking Qt's readers
/// would try them one by one, which costs more than fetching a thumbnail over a fast network.
QByteArray endMarkedFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("RIFF") && bytes.size() >= 12 && QByteArrayView(bytes).sliced(8, 4) == "WEBP")
        return "webp";
    return {};
}

bool endsAsItsFormatSays(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg")
        return jpegEnds(bytes);
    if (format == "png")
        return bytes.lastIndexOf(QByteArrayView("\0\0\0\0IEND\xAE\x42\x60\x82", 12)) >= 0;
    if (format == "gif")
        return bytes.endsWith(';');
    if (format == "webp")
        return bytes.size() >= 12 && qint64(qFromLittleEndian<quint32>(bytes.constData() + 4)) + 8 <= bytes.size();
    return true;
}

QByteArray encode(const QImage& image, const char* format, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw Error(u"Bilden kunde inte kodas."_s);
    return buffer.data();
}

} // namespace

OversizedPicture::OversizedPicture(QSize size)
    : Error(
          Error::format(u"Bilden är "_s + dimensionsOf(size) + u" bildpunkter, större än ett foto från en kamera."_s)),
      dimensions(dimensionsOf(size))
{
}

QImage decodeImage(const QByteArray& bytes, QSize fitWithin)
{
    Decoder decoder(bytes);
    if (const QSize full = decoder.uprightSize(); !full.isEmpty() && fitted(full, fitWithin) != full)
        decoder.aimAt(fitted(full, fitWithin));
    const QImage image = decoder.read();
    return image.scaled(fitted(image.size(), fitWithin), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize imageSize(const QByteArray& bytes)
{
    Decoder decoder(bytes);
    const QSize size = decoder.uprightSize();
    return size.isEmpty() ? decoder.read().size() : size;
}

void requireWholePicture(const QByteArray& bytes)
{
    QByteArray format = endMarkedFormat(bytes);
    if (format.isEmpty())
        format = Decoder(bytes).format(); // another that Qt reads, such as BMP
    if (format.isEmpty())
        throw Error::format(u"Svaret är ingen bild."_s);
    if (!endsAsItsFormatSays(bytes, format))
        throw Error::format(u"Bilden kom inte fram hel: dess slut saknas."_s);
    inspectPicture(bytes, format); // of a format whose end tells too little, such as BMP
}

void requireUsablePicture(const QByteArray& bytes)
{
    requireWholePicture(bytes);
    decodeImage(bytes, {64, 64});
}

QByteArray encodePng(const QImage& image)
{
    return encode(image, "png", -1);
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    return encode(image, "jpeg", quality);
}

} // namespace dizur
