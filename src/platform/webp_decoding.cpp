#include "platform/webp_decoding.h"

#include "core/error.h"
#include "platform/images.h"
#include "platform/picture_headers.h"

#include <QColorSpace>

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

namespace dizur {
namespace {

Error unreadable()
{
    return Error::format(u"Bilden kunde inte läsas."_s);
}

/// A lossy frame codes each block of 16 × 16 pixels with its modes, at least a bit of them, which libwebp reads from
/// the frame's bytes and refuses to read past their end. A lossless frame can code a picture of one colour in a few
/// bytes at any size, with codes of no bits, and is bounded by the size of a camera's picture alone.
constexpr qint64 mostLossyPixels(qint64 bytes)
{
    return bytes * 8 * 16 * 16;
}

/// The file as libwebp's demuxer reads it whole: its canvas, its flags and its frames, each checked to lie on the
/// canvas. It refers to the bytes, which must outlive it.
class Demuxed {
public:
    explicit Demuxed(const QByteArray& bytes)
    {
        const WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
        m_demuxer.reset(WebPDemux(&data)); // none where the file is cut short or its chunks do not add up
        if (!m_demuxer)
            throw unreadable();
    }

    QSize canvas() const
    {
        return {int(WebPDemuxGetI(m_demuxer.get(), WEBP_FF_CANVAS_WIDTH)),
            int(WebPDemuxGetI(m_demuxer.get(), WEBP_FF_CANVAS_HEIGHT))};
    }
    bool saysAlpha() const { return WebPDemuxGetI(m_demuxer.get(), WEBP_FF_FORMAT_FLAGS) & ALPHA_FLAG; }

    /// As the file's profile names it; none where it has none, or one that Qt cannot read.
    QColorSpace colorSpace() const
    {
        if (!(WebPDemuxGetI(m_demuxer.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG))
            return {};
        WebPChunkIterator chunk{};
        QColorSpace space;
        if (WebPDemuxGetChunk(m_demuxer.get(), "ICCP", 1, &chunk))
            space = QColorSpace::fromIccProfile(
                QByteArray(reinterpret_cast<const char*>(chunk.chunk.bytes), qsizetype(chunk.chunk.size)));
        WebPDemuxReleaseChunkIterator(&chunk);
        return space;
    }

    /// The first frame, the one that is shown, whose bitstream codes the size that the demuxer gives it, in bytes
    /// enough for it.
    WebPIterator firstFrame() const
    {
        WebPIterator frame{};
        const bool found = WebPDemuxGetFrame(m_demuxer.get(), 1, &frame);
        WebPDemuxReleaseIterator(&frame); // which frees nothing: the frame refers to the bytes
        WebPBitstreamFeatures coded{};
        if (!found || !frame.complete || WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &coded) != 0
            || coded.width != frame.width || coded.height != frame.height
            || !QRect({}, canvas()).contains(QRect(frame.x_offset, frame.y_offset, frame.width, frame.height)))
            throw unreadable();
        if (coded.format != 2 && qint64(frame.width) * frame.height > mostLossyPixels(qint64(frame.fragment.size)))
            throw missingPixels();
        return frame;
    }

private:
    struct Deleter {
        void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
    };
    std::unique_ptr<WebPDemuxer, Deleter> m_demuxer;
};

/// Where a frame lands on the canvas scaled to `size`: never empty, and never wider or taller than the frame itself.
QRect scaledPlace(const WebPIterator& frame, QSize canvas, QSize size)
{
    const auto scaled = [](qint64 from, qint64 length, qint64 whole, qint64 to) {
        const qint64 start = from * to / whole;
        const qint64 end = ((from + length) * to + whole - 1) / whole;
        return std::pair<int, int>(int(start), int(std::clamp<qint64>(end - start, 1, length)));
    };
    const auto [left, width] = scaled(frame.x_offset, frame.width, canvas.width(), size.width());
    const auto [top, height] = scaled(frame.y_offset, frame.height, canvas.height(), size.height());
    return QRect(left, top, width, height) & QRect({}, size);
}

/// Decodes the frame into `place` of `target`, scaled to it, in the picture's own memory, which libwebp only writes.
void decodeInto(const WebPIterator& frame, QImage& target, QRect place)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw unreadable();
    if (place.size() != QSize(frame.width, frame.height)) {
        config.options.use_scaling = 1;
        config.options.scaled_width = place.width();
        config.options.scaled_height = place.height();
    }
    // The bytes of QImage's 32-bit formats, as they lie in memory.
    config.output.colorspace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_BGRA : MODE_ARGB;
    config.output.is_external_memory = 1;
    const qsizetype start = place.top() * target.bytesPerLine() + place.left() * 4;
    config.output.u.RGBA.rgba = target.bits() + start;
    config.output.u.RGBA.stride = int(target.bytesPerLine());
    config.output.u.RGBA.size = size_t(target.sizeInBytes() - start);
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw unreadable();
}

} // namespace

bool isWebp(QByteArrayView bytes)
{
    return bytes.size() >= 12 && bytes.first(4) == "RIFF" && bytes.sliced(8, 4) == "WEBP";
}

QSize webpSize(const QByteArray& bytes)
{
    const Demuxed demuxed(bytes);
    demuxed.firstFrame();
    requireCameraSize(demuxed.canvas());
    return demuxed.canvas();
}

void requireWholeWebp(const QByteArray& bytes)
{
    Demuxed(bytes).firstFrame();
}

QImage decodeWebp(const QByteArray& bytes, QSize size)
{
    const Demuxed demuxed(bytes);
    const WebPIterator first = demuxed.firstFrame();
    const QSize canvas = demuxed.canvas();
    requireCameraSize(canvas);
    if (size.isEmpty() || size.width() > canvas.width() || size.height() > canvas.height())
        size = canvas;
    const QRect place = scaledPlace(first, canvas, size);
    // An animation's canvas is transparent where its first frame does not reach.
    const bool alpha = demuxed.saysAlpha() || first.has_alpha || place != QRect({}, size);
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw unreadable();
    image.fill(alpha ? Qt::transparent : Qt::black);
    decodeInto(first, image, place);
    if (const QColorSpace space = demuxed.colorSpace(); space.isValid())
        image.setColorSpace(space);
    return image;
}

} // namespace dizur
