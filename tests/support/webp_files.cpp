/*
 * Builds WebP files in memory from nested chunks. A still picture comes whole from libwebp; an
 * animation takes such pictures apart, wraps their chunks in frames and puts a new header and
 * container around them.
 */
#include "support/webp_files.h"

#include <QImage>

#include <webp/encode.h>

namespace dizur {
namespace {

void appendLittleEndian(QByteArray& bytes, quint32 value, int size)
{
    for (int byte = 0; byte < size; ++byte)
        bytes.append(char(value >> (8 * byte)));
}

} // namespace

QByteArray webpChunk(const char* type, const QByteArray& data)
{
    // Reads exactly four characters, so `type` must have that many.
    QByteArray chunk(type, 4);
    appendLittleEndian(chunk, quint32(data.size()), 4);
    // The size field leaves out the padding byte: 5 bytes of data give a size of 5 and a chunk of
    // 4 + 4 + 5 + 1 = 14 bytes.
    return chunk + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray webpFile(const QByteArray& chunks)
{
    QByteArray file("RIFF");
    // The 4 counts the "WEBP" mark, which the container's size includes; the 8 bytes before it are
    // left out.
    appendLittleEndian(file, quint32(chunks.size() + 4), 4);
    return file + "WEBP" + chunks;
}

QByteArray stillWebp(QSize size, QRgb colour, bool lossless)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    uint8_t* coded = nullptr;
    const auto* pixels = image.constBits();
    const size_t length = lossless
        ? WebPEncodeLosslessBGRA(pixels, size.width(), size.height(), int(image.bytesPerLine()), &coded)
        : WebPEncodeBGRA(pixels, size.width(), size.height(), int(image.bytesPerLine()), 75, &coded);
    // Copies the pixels' code, since libwebp owns its buffer until WebPFree().
    QByteArray bytes(reinterpret_cast<const char*>(coded), qsizetype(length));
    WebPFree(coded);
    return bytes;
}

QByteArray frameChunks(const QByteArray& still)
{
    const QByteArray chunks = still.sliced(12);
    // The first 12 bytes are the container's. A VP8X chunk takes 18 more, 8 of header and 10 of
    // data, and has to go because a frame may not hold one.
    return chunks.startsWith("VP8X") ? chunks.sliced(18) : chunks;
}

QByteArray animatedWebp(QSize canvas, const QList<Frame>& frames, bool alpha)
{
    QByteArray header;
    appendLittleEndian(header, alpha ? 0x12 : 0x02, 4);
    // Sizes are stored less one, in three bytes: 1024 becomes 1023, written FF 03 00.
    appendLittleEndian(header, canvas.width() - 1, 3);
    appendLittleEndian(header, canvas.height() - 1, 3);
    QByteArray animation;
    appendLittleEndian(animation, 0, 4); // background
    appendLittleEndian(animation, 0, 2); // loops without end
    QByteArray chunks = webpChunk("VP8X", header) + webpChunk("ANIM", animation);
    for (const Frame& frame : frames) {
        QByteArray data;
        // Offsets are stored halved, so an odd one loses a pixel: x = 5 is stored as 2 and shows
        // at 4. The 100 is the frame's duration in milliseconds.
        for (const int value :
            {frame.at.x() / 2, frame.at.y() / 2, frame.size.width() - 1, frame.size.height() - 1, 100})
            appendLittleEndian(data, quint32(value), 3);
        data.append('\0'); // blended, not disposed
        chunks += webpChunk("ANMF", data + frame.chunks);
    }
    return webpFile(chunks);
}

QByteArray smallFrameOnLargeCanvas(QRgb colour)
{
    return animatedWebp({1024, 1024}, {{frameChunks(stillWebp({16, 16}, colour, true)), {0, 0}, {16, 16}}}, false);
}

} // namespace dizur
