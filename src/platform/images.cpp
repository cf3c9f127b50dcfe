#include "platform/images.h"

#include "core/error.h"
#include "platform/jpeg_scans.h"
#include "platform/picture_headers.h"
#include "platform/png_metadata.h"
#include "platform/shrinking.h"
#include "platform/webp_decoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>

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

/// The most scans that a JPEG may have. A progressive JPEG sends its picture in scans, and its decoder passes over
/// every block of the picture for each, whatever the scan holds: a file of 271 KB that repeats its last scan 2,000
/// times takes 43 s for 24 megapixels, in every view that shows it. Cameras and programs write far fewer: the
/// progression of libjpeg, which most of them use, has 6 scans for grey, 10 for colour and 18 for CMYK, and the
/// encoders that search for the smallest file choose their scans among 64.
constexpr int mostScans = 64;

/// Before anything of the picture is decoded, since decoding is what would take the time.
void requireFewScans(const QByteArray& bytes)
{
    if (const qsizetype scans = scansOfJpeg(bytes).count; scans > mostScans)
        throw TooManyScans(int(std::min<qsizetype>(scans, std::numeric_limits<int>::max())));
}

/// What the reader's automatic transform does, here done after a thumbnail is scaled, so that only its pixels turn.
QImage turnedBy(QImage image, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    if (transformation & (QImageIOHandler::TransformationMirror | QImageIOHandler::TransformationFlip)) {
        image = std::move(image).mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
            transformation.testFlag(QImageIOHandler::TransformationFlip));
    }
    if (transformation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

/// Whether the reader of `format` makes each picture whole itself where it does not decode into the black one that it
/// is given: GIF blanks its screen as it makes it, and JPEG where libjpeg cannot scale by the factor asked, comes whole
/// from its library or not at all. WebP never reaches Qt's reader (decodeWebp()). The readers of PNG and BMP write into
/// the black one, and a picture that one of them made in memory of its own would show what the memory held before, and
/// is refused.
bool makesItsPicturesWhole(const QByteArray& format)
{
    static const QByteArrayList whole = {"gif", "jpeg"};
    return whole.contains(format);
}

/// The format of bytes that are taken as a picture; a format error for any other.
QByteArray formatOf(const QByteArray& bytes)
{
    QByteArray format = takenFormat(bytes);
    if (format.isEmpty())
        throw Error::format(u"Bilden kunde inte läsas."_s);
    return format;
}

class Decoder {
public:
    /// Of bytes in a format that is taken (takenFormat()), read by that format's reader alone: no other is asked
    /// whether it reads them, neither by their content nor when their own reader fails.
    Decoder(const QByteArray& bytes, const QByteArray& format) : m_format(format)
    {
        static std::once_flag limitLifted;
        std::call_once(limitLifted, [] { QImageReader::setAllocationLimit(allocationLimitMiB); });
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setAutoDetectImageFormat(false);
        m_reader.setDevice(&m_buffer);
        m_reader.setFormat(format);
    }

    /// Of bytes of a format that is taken; a format error for any other.
    explicit Decoder(const QByteArray& bytes) : Decoder(bytes, formatOf(bytes)) {}

    /// Fails, from the headers, when the picture is larger than a camera's or its pixels are not all there: the size
    /// that the reader tells is the one that is bounded, allocated, and decoded to.
    QSize uprightSize()
    {
        if (!m_checked) {
            if (m_format == "png") // whose reader unpacks what it holds besides its pixels to tell its size
                requireSmallPngMetadata(m_buffer.data());
            const QSize size = storedSize();
            if (size.isEmpty())
                throw Error::format(u"Bilden kunde inte läsas."_s);
            requireCameraSize(size);
            inspectPicture(m_buffer.data(), m_format, size);
            m_checked = size;
        }
        return turned(*m_checked);
    }

    /// Where the format's reader can read at a smaller size without the picture whole: JPEG skips most of its work
    /// there, and PNG's reader scales an opaque 8-bit colour picture a row at a time as it reads it. It would average
    /// a transparent one without weighing each pixel by its opacity, so that a colour hidden under transparent pixels
    /// shows at the edges, and scale any other after it is read whole, through a copy at full size. The other formats
    /// that Qt reads are decoded whole.
    void aimAt(QSize upright)
    {
        if (m_format == "jpeg" || (m_format == "png" && readsPngScaled()))
            m_reader.setScaledSize(turned(upright));
    }

    /// As it lies in the file, before it is turned: upright() turns it. Decoded into a picture that is black before the
    /// reader writes into it, so that whatever pixels the reader leaves, where the bytes run out, end early or point
    /// elsewhere, show black and never what the memory held before. Its size is checked first (uprightSize()), and it
    /// must come at that size, or at the one that it was aimed at.
    QImage read()
    {
        uprightSize();
        if (m_format == "jpeg")
            requireFewScans(m_buffer.data());
        QImage image = blackTarget();
        if (image.isNull() && !makesItsPicturesWhole(m_format))
            throw Error::format(u"Bilden kunde inte läsas."_s);
        const QSize target = m_reader.scaledSize().isValid() ? m_reader.scaledSize() : *m_checked;
        const qint64 pixels = image.cacheKey() >> 32; // of the pixels, unlike the lower half, which counts changes
        if (!m_reader.read(&image) || image.isNull() || image.size() != target)
            throw Error::format(u"Bilden kunde inte läsas."_s);
        if (image.cacheKey() >> 32 != pixels && !makesItsPicturesWhole(m_format))
            throw Error::format(u"Bilden kunde inte läsas."_s);
        return image;
    }

    QImage upright(QImage image) const { return turnedBy(std::move(image), m_reader.transformation()); }

    QSize turned(QSize size) const
    {
        return m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
    }

private:
    /// As the reader tells it from the headers, whose BMP says a picture stored from the top with a height below 0;
    /// invalid where it tells none.
    QSize storedSize() const
    {
        const QSize size = m_reader.size();
        return size.width() > 0 && size.height() < 0 ? QSize(size.width(), -size.height()) : size;
    }

    /// Of the size and format that the reader says it decodes to, which the reader of each format that is taken writes
    /// into, rather than into memory of its own, unless makesItsPicturesWhole(). Null where either is unknown.
    QImage blackTarget() const
    {
        const QSize size = m_reader.scaledSize().isValid() ? m_reader.scaledSize() : storedSize();
        if (size.isEmpty() || m_reader.imageFormat() == QImage::Format_Invalid)
            return {};
        QImage image(size, m_reader.imageFormat());
        if (!image.isNull())
            image.fill(0U); // as bytes of 0, or the first colour of a palette, which the reader sets
        return image;
    }

    bool readsPngScaled() const
    {
        const QByteArray& bytes = m_buffer.data();
        constexpr qsizetype interlaceAt = 28; // in the header, which a PNG starts with
        return m_reader.imageFormat() == QImage::Format_RGB32 && bytes.size() > interlaceAt && bytes[interlaceAt] == 0;
    }

    QBuffer m_buffer;
    QImageReader m_reader;
    QByteArray m_format;
    std::optional<QSize> m_checked;
};

QSize fitted(QSize size, QSize limit)
{
    const QSize box(
        limit.width() > 0 ? limit.width() : size.width(), limit.height() > 0 ? limit.height() : size.height());
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1});
}

bool endsAsItsFormatSays(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg")
        return scansOfJpeg(bytes).ends;
    if (format == "png")
        return bytes.lastIndexOf(QByteArrayView("\0\0\0\0IEND\xAE\x42\x60\x82", 12)) >= 0;
    if (format == "gif")
        return bytes.endsWith(';');
    if (format == "webp")
        return bytes.size() >= 12 && qint64(qFromLittleEndian<quint32>(bytes.constData() + 4)) + 8 <= bytes.size();
    return true;
}

/// Whether a PNG's chunks, walked by their lengths as its reader walks them, hold pixels before their end: a header and
/// an end alone are a picture that decodes to nothing.
bool pngHoldsPixels(const QByteArray& bytes)
{
    constexpr qsizetype framing = 12; // the length, the type and the checksum
    for (qsizetype at = 8; at + framing <= bytes.size();) {
        const QByteArrayView type = QByteArrayView(bytes).sliced(at + 4, 4);
        if (type == "IDAT")
            return true;
        if (type == "IEND")
            return false;
        at += framing + qsizetype(qFromBigEndian<quint32>(bytes.constData() + at));
    }
    return false;
}

QByteArray encode(const QImage& image, const char* format, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw Error(u"Bilden kunde inte kodas."_s);
    return buffer.data();
}

std::function<void(qsizetype)>& checkWatcher()
{
    static std::function<void(qsizetype)> watcher;
    return watcher;
}

} // namespace

OversizedPicture::OversizedPicture(QSize size)
    : Error(
          Error::format(u"Bilden är "_s + dimensionsOf(size) + u" bildpunkter, större än ett foto från en kamera."_s)),
      dimensions(dimensionsOf(size))
{
}

TooManyScans::TooManyScans(int scans)
    : Error(Error::format(u"Bilden är en JPEG i "_s + QString::number(scans)
          + u" svep, fler än någon kamera eller något bildprogram skriver."_s)),
      scans(scans)
{
}

void requireCameraSize(QSize size)
{
    if (qint64(size.width()) * size.height() > largestPixels)
        throw OversizedPicture(size);
}

QImage decodeImage(const QByteArray& bytes, QSize fitWithin)
{
    if (isWebp(bytes))
        return decodeWebp(bytes, fitted(webpSize(bytes), fitWithin));
    Decoder decoder(bytes);
    if (const QSize full = decoder.uprightSize(); !full.isEmpty() && fitted(full, fitWithin) != full)
        decoder.aimAt(fitted(full, fitWithin));
    QImage image = decoder.read();
    // Scaled before it is turned, and without a copy at full size: a picture costs its pixels as decoded, and no more.
    const QSize wanted = decoder.turned(fitted(decoder.turned(image.size()), fitWithin));
    if (wanted != image.size())
        return decoder.upright(shrunk(std::move(image), wanted));
    image = decoder.upright(std::move(image));
    // Qt would scale a picture with a palette, such as a scanned drawing, into dither.
    if (image.colorCount() > 0)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

QSize imageSize(const QByteArray& bytes)
{
    if (isWebp(bytes))
        return webpSize(bytes);
    return Decoder(bytes).uprightSize();
}

void requireWholePicture(const QByteArray& bytes)
{
    if (const auto& watcher = checkWatcher())
        watcher(bytes.size());
    const QByteArray format = takenFormat(bytes);
    if (format.isEmpty())
        throw Error::format(u"Svaret är ingen bild."_s);
    if (!endsAsItsFormatSays(bytes, format))
        throw Error::format(u"Bilden kom inte fram hel: dess slut saknas."_s);
    if (format == "png" && !pngHoldsPixels(bytes))
        throw missingPixels();
    if (format == "webp")
        webpSize(bytes); // which libwebp reads whole, and bounds by the bytes of the frame that is shown
    else
        Decoder(bytes, format).uprightSize(); // of a format whose end tells too little, such as BMP
}

void watchPictureChecks(std::function<void(qsizetype bytes)> watcher)
{
    checkWatcher() = std::move(watcher);
}

void requireUsablePicture(const QByteArray& bytes)
{
    requireWholePicture(bytes);
    if (isWebp(bytes)) {
        decodeWebp(bytes, fitted(webpSize(bytes), {64, 64}));
        return;
    }
    Decoder decoder(bytes);
    if (const QSize full = decoder.uprightSize(); !full.isEmpty() && fitted(full, {64, 64}) != full)
        decoder.aimAt(fitted(full, {64, 64}));
    decoder.read(); // at a small size where the format allows it, and neither scaled nor turned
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
