/*
 * Builds picture files in memory, mostly field by field, to get files that an ordinary encoder
 * would not write: sizes without pixels to match, data that stops early, or small files that
 * unpack to much. It also fills freed memory with a known byte, so that pixels a decoder never
 * wrote can be recognised. decodedAfterPlanting() plants and then decodes, and showsPlanted()
 * looks for that byte in the result.
 */
#include "support/picture_files.h"

#include "platform/images.h"
#include "support/sandbox.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

namespace dizur {
namespace {

// Writes the lowest `size` bytes and drops the rest: 16000 in two bytes is 80 3e.
void appendLittleEndian(QByteArray& bytes, quint32 value, int size)
{
    for (int byte = 0; byte < size; ++byte)
        bytes.append(char(value >> (8 * byte)));
}

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

} // namespace

bool qtReads(const char* format)
{
    return QImageReader::supportedImageFormats().contains(format);
}

QByteArray sample(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return encoded(image, format);
}

QByteArray iconHolding(const QByteArray& png, int type)
{
    QByteArray icon;
    // The reserved field, the type (1 for an icon, 2 for a cursor) and the number of pictures.
    for (const quint32 value : {0U, quint32(type), 1U})
        appendLittleEndian(icon, value, 2);
    icon.append("\0\0\0\0", 4); // 256 × 256, no palette
    appendLittleEndian(icon, 1, 2);
    appendLittleEndian(icon, 32, 2);
    appendLittleEndian(icon, png.size(), 4);
    // The PNG starts at byte 22, after 6 bytes of header and one entry of 16.
    appendLittleEndian(icon, 22, 4);
    return icon + png;
}

QByteArray appleIconHolding(const QList<QByteArray>& pngs)
{
    QByteArray entries;
    for (const QByteArray& png : pngs) {
        entries.append("ic10");
        entries.append(QByteArray(4, 0));
        // The length goes into the four zeros just added. It counts the entry's own 8 bytes of
        // type and length, as the length of the whole file does below.
        qToBigEndian<quint32>(8 + png.size(), entries.data() + entries.size() - 4);
        entries.append(png);
    }
    QByteArray icns = "icns" + QByteArray(4, 0) + entries;
    qToBigEndian<quint32>(icns.size(), icns.data() + 4);
    return icns;
}

QByteArray pngWith(const QByteArray& png, const char* type, const QByteArray& data, int count, bool afterPixels)
{
    QByteArray chunk;
    appendChunk(chunk, type, data);
    // The signature's 8 bytes and the header chunk's 25: length, type, 13 bytes of data and
    // checksum. The empty chunk that ends the file takes 12, so `png` must end with it.
    constexpr qsizetype afterHeader = 8 + 25;
    constexpr qsizetype end = 12;
    QByteArray result = png;
    return result.insert(afterPixels ? png.size() - end : afterHeader, chunk.repeated(count));
}

QByteArray packedChunkData(const char* type, qint64 unpacked)
{
    // The fields ahead of the packed data: a keyword, a zero byte and the method, and for iTXt
    // also the flag for packed text and two empty strings. The sizes are given because the
    // literals contain zero bytes.
    const QByteArrayView fields = QByteArrayView(type) == "iTXt" ? QByteArrayView("XML:com.adobe.xmp\0\1\0\0\0", 22)
        : QByteArrayView(type) == "iCCP"                         ? QByteArrayView("ICC Profile\0\0", 13)
                                                                 : QByteArrayView("Comment\0\0", 9);
    return fields.toByteArray() + qCompress(QByteArray(unpacked, 'a'), 9).sliced(4); // zlib's stream, without Qt's size
}

QByteArray mngOf(QSize size)
{
    // Seven fields of four bytes, of which only the width and height are set.
    QByteArray header(28, 0);
    qToBigEndian<quint32>(size.width(), header.data());
    qToBigEndian<quint32>(size.height(), header.data() + 4);
    QByteArray mng("\x8AMNG\r\n\x1A\n");
    appendChunk(mng, "MHDR", header);
    appendChunk(mng, "MEND", {});
    return mng;
}

QByteArray bmpClaiming(QSize size)
{
    QByteArray bmp = sample({16, 16}, "bmp");
    // In a BMP the width stands at byte 18 and the height at 22. Only these change, and the pixel
    // data is filled up to 1024 bytes, so the file has 1078 bytes whatever size it claims.
    qToLittleEndian<qint32>(size.width(), bmp.data() + 18);
    qToLittleEndian<qint32>(size.height(), bmp.data() + 22);
    return bmp + QByteArray(1024 - (bmp.size() - 54), '\x55');
}

QByteArray runCodedBmp(int rows, bool ends)
{
    QByteArray runs;
    // Each row is a run of 16 pixels of colour 1 and an end of line. With fewer than 16 rows, the
    // rest of the picture has no codes.
    for (int row = 0; row < rows; ++row)
        runs.append("\x10\x01\x00\x00", 4);
    if (ends)
        runs.append("\x00\x01", 2);
    return greyBmp({16, 16}, runs);
}

QByteArray greyBmp(QSize size, const QByteArray& pixels, bool rows, int offsetMoved)
{
    // 1078 bytes: the file header, the info header and 256 palette entries of four bytes.
    // `offsetMoved` changes only where the header says that the pixels start, not where they are.
    const int start = 14 + 40 + 256 * 4;
    QByteArray bmp = "BM";
    for (const quint32 value : {quint32(start + pixels.size()), 0U, quint32(start + offsetMoved), 40U,
             quint32(size.width()), quint32(size.height())})
        appendLittleEndian(bmp, value, 4);
    appendLittleEndian(bmp, 1, 2);
    appendLittleEndian(bmp, 8, 2);
    // The first field is the compression: 0 for plain rows, 1 for runs of 8-bit pixels.
    for (const quint32 value : {rows ? 0U : 1U, quint32(pixels.size()), 0U, 0U, 256U, 0U})
        appendLittleEndian(bmp, value, 4);
    for (int colour = 0; colour < 256; ++colour)
        appendLittleEndian(bmp, colour == plantedByte ? 0xFF00FF : colour * 0x010101, 4);
    return bmp + pixels;
}

void plantInFreedMemory(qsizetype bytes)
{
    // Freed blocks of one size serve the next requests of about that size, without being cleared.
    std::vector<std::unique_ptr<char[]>> blocks;
    // All eight are held until the end and freed together; freeing each in turn could hand out the
    // same block again and again.
    for (int block = 0; block < 8; ++block) {
        blocks.emplace_back(new char[size_t(bytes)]);
        std::memset(blocks.back().get(), plantedByte, size_t(bytes));
    }
}

QImage decodedAfterPlanting(const QByteArray& bytes, QSize fitWithin)
{
    // Guesses at the buffers a decoder may ask for: a small one, the full size and the reduced
    // size. If the size can't be read, only the small one is planted.
    QList<QSize> decoded = {{32, 32}};
    try {
        const QSize size = imageSize(bytes);
        decoded += {size, fitWithin.boundedTo(size)};
    } catch (const Error&) {
    }
    constexpr qsizetype mostPlanted = 16 << 20; // of each block, of which eight are planted
    for (const QSize size : decoded) {
        for (const int bytesPerPixel : {1, 4}) { // as a picture of a palette or of colours holds it
            // A picture of 4096 × 4096 is planted at one byte per pixel, exactly 16 MiB, but not
            // at four.
            if (const qsizetype bytes = qsizetype(size.width()) * size.height() * bytesPerPixel;
                bytes > 0 && bytes <= mostPlanted)
                plantInFreedMemory(bytes);
        }
    }
    return decodeImage(bytes, fitWithin);
}

bool showsPlanted(const QImage& image)
{
    const QImage colours = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            // Alpha is left out of the comparison. A picture that has this grey of its own would
            // match too, so the tested file must not contain it.
            if ((row[x] & RGB_MASK) == (qRgb(plantedByte, plantedByte, plantedByte) & RGB_MASK))
                return true;
        }
    }
    return false;
}

int gifColourAt(int pixel)
{
    // Runs of seven pixels: 0 to 6 have colour 0, 7 to 13 colour 1, and pixel 28 starts again at
    // 0.
    return pixel / 7 % 4;
}

// `coded` may be less than the picture's area, which leaves the last pixels without codes. An
// invalid `screen` stands for the picture's own size.
QByteArray gifCoding(QSize size, int coded, QSize screen)
{
    QByteArray gif = "GIF89a";
    appendLittleEndian(gif, (screen.isValid() ? screen : size).width(), 2);
    appendLittleEndian(gif, (screen.isValid() ? screen : size).height(), 2);
    gif.append("\x81\0\0", 3);
    gif.append(QByteArray::fromHex("000000 ff0000 00ff00 0000ff"));
    gif.append(',');
    for (const int value : {0, 0, size.width(), size.height()})
        appendLittleEndian(gif, value, 2);
    // Two bits per colour make 4 the code that clears the table, 5 the one that ends the data and
    // 6 the first free entry, so codes start three bits wide.
    gif.append("\0\x02", 2);
    QByteArray codes;
    quint32 held = 0;
    int bits = 0;
    int width = 3;
    int next = 6;
    const auto put = [&](quint32 code) {
        // Codes are packed from the lowest bit up. At most 7 bits are left over between calls, so
        // a code of 12 bits fits easily.
        held |= code << bits;
        for (bits += width; bits >= 8; bits -= 8, held >>= 8)
            codes.append(char(held));
    };
    // Each pixel is a code of its own, as wide as the decoder's table has grown, which starts again before it is full.
    put(4);
    bool first = true;
    for (int pixel = 0; pixel < coded; ++pixel) {
        put(gifColourAt(pixel));
        // The first code after a clear adds no table entry. The second brings `next` to 7 and the
        // third to 8, so the fourth code is four bits wide. Writer and decoder must widen at the
        // same code, or all that follows is misread.
        if (!first && ++next == 1 << width && width < 12)
            ++width;
        first = false;
        if (next == 4095) {
            put(4);
            width = 3;
            next = 6;
            first = true;
        }
    }
    put(5);
    if (bits > 0)
        codes.append(char(held));
    // GIF data comes in blocks of at most 255 bytes, each after its length; a block of length zero
    // ends them.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    return gif + QByteArray("\0;", 2);
}

QByteArray tgaWith(QSize size, int bytes)
{
    // An uncompressed true-colour picture without a palette. `bytes` sets how much pixel data
    // follows, whatever `size` claims.
    QByteArray tga = QByteArray::fromHex("01 00 02 0000 0000 00 0000 0000");
    appendLittleEndian(tga, size.width(), 2);
    appendLittleEndian(tga, size.height(), 2);
    tga.append("\x18\x20"
               "i",
        3); // 24 bits, top-down, an identifier of one byte
    return tga + QByteArray(bytes, '\x40') + QByteArray(8, 0) + QByteArray("TRUEVISION-XFILE.\0", 18);
}

QByteArray bmpOfShortHeader()
{
    QByteArray bmp = "BM";
    for (const quint32 value : {34U, 0U, 34U, 16U})
        appendLittleEndian(bmp, value, 4);
    // Sides of two bytes each, one plane and 24 bits: 15000 × 16000 pixels claimed by a file of 34
    // bytes.
    for (const quint32 value : {15000U, 16000U, 1U, 24U})
        appendLittleEndian(bmp, value, 2);
    return bmp + QByteArray(34 - bmp.size(), 0);
}

QByteArray gifOfFarFrame()
{
    QByteArray gif = "GIF89a";
    appendLittleEndian(gif, 0, 4);
    gif.append(QByteArray::fromHex("800000 000000 ffffff") + ',');
    // The screen is 0 × 0, but the single pixel lies at 15999, 14999, so the frame reaches to
    // 16000 × 15000 in a file of 35 bytes.
    for (const quint32 value : {15999U, 14999U, 1U, 1U})
        appendLittleEndian(gif, value, 2);
    return gif + QByteArray::fromHex("00 02 024401 00 3b"); // the codes of one pixel, in blocks, and the end
}

QByteArray gifOfCommentedScreen()
{
    QByteArray gif = gifOfFarFrame();
    gif.replace(6, 4, QByteArray::fromHex("803e983a")); // 16000 × 15000
    // Moves the frame to the corner; its position follows the comma at byte 19. This must come
    // before the insertion, which shifts these bytes.
    gif.replace(20, 4, QByteArray(4, 0));
    // One comment of 60 full blocks, 15360 bytes in all, stands between the palette and the frame.
    return gif.insert(19, QByteArray::fromHex("21fe") + QByteArray::fromHex("ff").append(255, 'a').repeated(60) + '\0');
}

QByteArray tiffOfManyTags()
{
    const auto le = [](quint32 value, int size) {
        QByteArray bytes;
        appendLittleEndian(bytes, value, size);
        return bytes;
    };
    const int tags = 1000;
    // The eight entries that describe the picture and the thousand extra ones. This count must
    // match the calls of entry(), since the offsets below are worked out from it.
    const quint32 entries = 8 + tags;
    // 12110: the header, the count, 1008 entries of 12 bytes and the four zeros that say no
    // directory follows.
    const quint32 pixel = 8 + 2 + entries * 12 + 4;
    const quint32 block = pixel + 4;
    QByteArray tiff = QByteArray("II*\0", 4) + le(8, 4) + le(entries, 2);
    const auto entry = [&tiff, &le](quint32 tag, quint32 type, quint32 count, quint32 value) {
        tiff += le(tag, 2) + le(type, 2) + le(count, 4) + le(value, 4);
    };
    entry(256, 3, 1, 1); // its sides
    entry(257, 3, 1, 1);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    entry(273, 4, 1, pixel);
    entry(278, 3, 1, 1);
    entry(279, 4, 1, 1);
    for (int tag = 0; tag < tags; ++tag)
        entry(40000 + tag, 7, 1 << 20, block);
    return tiff + le(0, 4) + le(0x80, 4) + QByteArray(1 << 20, '\x11');
}

} // namespace dizur
