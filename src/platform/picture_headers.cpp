#include "platform/picture_headers.h"

#include "core/error.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>

namespace dizur {
namespace {

/// Bounds-checked reads; a reader finds a header cut short itself and refuses it.
class Bytes {
public:
    explicit Bytes(const QByteArray& bytes) : m_bytes(bytes) {}

    qint64 size() const { return m_bytes.size(); }
    bool has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= size() - count; }
    quint8 operator[](qint64 at) const { return quint8(m_bytes[at]); }
    quint16 le16(qint64 at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 le32(qint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
    const char& at(qint64 at) const { return m_bytes.constData()[at]; }
    QByteArrayView slice(qint64 at, qint64 count) const { return QByteArrayView(m_bytes).sliced(at, count); }

private:
    const QByteArray& m_bytes;
};

/// A format whose reader decodes one of the pictures inside, chosen in an order of its own, or allocates for each of
/// them as it meets them: what it costs shows only as it is decoded.
Error unmeasurable(const QString& format)
{
    return Error::format(
        u"Bilder i formatet "_s + format + u" tas inte emot: vad de kostar syns först när de avkodas."_s);
}

/// A format that is not taken: its reader decodes into memory of its own, probes a text by decoding it, reads every
/// tag of a TIFF whatever it costs, or measures by rules of its own that the next variant of a header walks past.
Error refused(const QString& format)
{
    return Error::format(
        u"Bilder i formatet "_s + format + u" tas inte emot. Spara bilden som PNG eller JPEG och försök igen."_s);
}

/// Whether a text starts, past blanks and comments, with a line of C's that defines a size, as an XBM does.
bool startsAsXbm(const QByteArray& bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (QByteArrayView(" \t\r\n").contains(bytes[at])) {
            ++at;
        } else if (QByteArrayView(bytes).sliced(at).startsWith("/*")) {
            const qsizetype end = bytes.indexOf("*/", at + 2);
            if (end < 0)
                return false;
            at = end + 2;
        } else {
            return QByteArrayView(bytes).sliced(at).startsWith("#define");
        }
    }
    return false;
}

/// Whether the bytes start as a WBMP does: a type of 0, a header without extensions, and two sides above 0, each in
/// bytes of seven bits.
bool startsAsWbmp(const Bytes& bytes)
{
    if (!bytes.has(0, 4) || bytes[0] != 0 || (bytes[1] & 0x9F) != 0)
        return false;
    qint64 at = 2;
    for (int side = 0; side < 2; ++side) {
        qint64 value = 0;
        for (int byte = 0;; ++byte) {
            if (!bytes.has(at, 1) || byte == 4)
                return false;
            value = value << 7 | (bytes[at] & 0x7F);
            if ((bytes[at++] & 0x80) == 0)
                break;
        }
        if (value == 0)
            return false;
    }
    return true;
}

/// Whether the bytes end as a TGA's footer does, or start as its header: a colour map of none or one, a kind of
/// picture that it codes, and a depth of its own.
bool tga(const Bytes& bytes, const QByteArray& content)
{
    if (content.endsWith(QByteArrayView("TRUEVISION-XFILE.\0", 18)))
        return true;
    return bytes.has(0, 18) && bytes[1] <= 1 && QByteArrayView("\x01\x02\x03\x09\x0A\x0B").contains(char(bytes[2]))
        && QByteArrayView("\x08\x0F\x10\x18\x20").contains(char(bytes[16]));
}

/// The refusal of a format that the bytes show, of those that Qt reads and that are not taken.
std::optional<Error> refusalOf(const QByteArray& content)
{
    const Bytes bytes(content);
    const auto starts = [&content](QByteArrayView signature) { return content.startsWith(signature); };
    for (const char* tiff : {"II*\0", "MM\0*", "II+\0", "MM\0+"}) // of Intel's byte order or Motorola's, or of 64 bits
        if (starts(QByteArrayView(tiff, 4)))
            return refused(u"TIFF"_s);
    if (content.size() >= 3 && content[0] == 'P' && QByteArrayView(" \t\r\n#").contains(content[2])) {
        if (content[1] == '1' || content[1] == '4')
            return refused(u"PBM"_s);
        if (content[1] == '2' || content[1] == '5')
            return refused(u"PGM"_s);
        if (content[1] == '3' || content[1] == '6')
            return refused(u"PPM"_s);
    }
    if (starts("/* XPM */"))
        return refused(u"XPM"_s);
    if (startsAsXbm(content))
        return refused(u"XBM"_s);
    if (starts(QByteArrayView("\0\0\1\0", 4)))
        return refused(u"ICO"_s);
    if (starts(QByteArrayView("\0\0\2\0", 4)))
        return refused(u"CUR"_s);
    if (starts("icns"))
        return unmeasurable(u"ICNS"_s);
    if (starts("\x8AMNG\r\n\x1A\n"))
        return unmeasurable(u"MNG"_s);
    if (startsAsWbmp(bytes))
        return refused(u"WBMP"_s);
    if (tga(bytes, content))
        return refused(u"TGA"_s);
    return std::nullopt;
}

/// Whether a run-length coded bitmap reaches its end mark within the bytes. Pixels that a move skips are left blank.
bool runsEnd(const Bytes& bytes, qint64 at, bool fourBits)
{
    while (bytes.has(at, 2)) {
        const quint8 count = bytes[at];
        const quint8 code = bytes[at + 1];
        at += 2;
        if (count > 0 || code == 0) // a run of one value, or the end of a line
            continue;
        if (code == 1)
            return true;
        if (code == 2) // a move
            at += 2;
        else // pixels as they are, padded to a word
            at += ((fourBits ? (code + 1) / 2 : code) + 1) / 2 * 2;
    }
    return false;
}

/// Where the pixels of a BMP may start: past its headers, the masks that follow the shorter one, and its palette.
qint64 bitmapHeadersEnd(const Bytes& bytes, bool core, int bits, quint32 compression)
{
    const qint64 header = bytes.le32(14);
    qint64 end = 14 + header;
    if (header == 40 && (compression == 3 || compression == 6)) // masks of red, green, blue and then alpha
        end += compression == 3 ? 12 : 16;
    if (bits <= 8) {
        const qint64 used = core || !bytes.has(46, 4) ? 0 : bytes.le32(46);
        end += std::min<qint64>(used > 0 ? used : 1 << bits, 1 << bits) * (core ? 3 : 4);
    }
    return end;
}

/// The most pixels that runs can give, a run or pixels as they are: 255 for each two bytes, in whatever order they come
/// with line ends and moves, which give none.
constexpr qint64 mostRunPixels(qint64 bytes)
{
    return bytes / 2 * 255;
}

/// Qt's BMP reader reads rows while there are bytes, and leaves the rest of the picture as it was; a picture whose rows
/// are not all there, or whose pixels lie where its headers do, is not whole whatever reader reads it. Its sides are
/// those that the reader tells; its depth and coding are read from the headers whose fields stand where both read
/// them, and the bytes of any other are bounded by their densest coding alone (requireRoomForPixels()).
void requireBitmapPixels(const Bytes& bytes, QSize size)
{
    if (!bytes.has(0, 34))
        return;
    const qint64 header = bytes.le32(14);
    const bool core = header == 12; // the header of OS/2, with sides of 16 bits
    if (!core && header != 40 && header != 64 && header != 108 && header != 124)
        return;
    const qint64 start = bytes.le32(10);
    const qint64 width = size.width();
    const qint64 height = size.height();
    const int bits = bytes.le16(core ? 24 : 28);
    const quint32 compression = core ? 0 : bytes.le32(30);
    if (width <= 0 || height <= 0 || bits <= 0)
        return;
    if (start < bitmapHeadersEnd(bytes, core, bits, compression))
        throw missingPixels();
    if (compression == 1 || compression == 2) {
        if (start > bytes.size() || !runsEnd(bytes, start, compression == 2))
            throw missingPixels();
    } else if (compression == 0 || compression == 3) {
        const qint64 row = (width * bits + 31) / 32 * 4;
        if (start > bytes.size() || height > (bytes.size() - start) / row)
            throw missingPixels();
    }
}

/// How many pixels the LZW codes of a GIF picture give, once they give `wanted`, or until they end.
qint64 lzwPixels(const Bytes& bytes, qint64 at, qint64 wanted)
{
    const int smallest = bytes[at++];
    if (smallest < 1 || smallest > 11)
        return 0;
    const int clear = 1 << smallest;
    std::array<quint16, 4096> lengths{}; // of what each code past the end code stands for
    const auto lengthOf = [&](int code) { return code < clear ? 1 : int(lengths[code]); };
    int width = smallest + 1;
    int next = clear + 2;
    int previous = -1;
    quint32 held = 0;
    int heldBits = 0;
    qint64 pixels = 0;
    for (int block = 0; bytes.has(at, 1) && (block = bytes[at]) > 0; at += 1 + block) {
        for (qint64 byte = at + 1; byte <= at + block && byte < bytes.size(); ++byte) {
            held |= quint32(bytes[byte]) << heldBits;
            for (heldBits += 8; heldBits >= width;) {
                const int code = int(held & ((1U << width) - 1));
                held >>= width;
                heldBits -= width; // before the width grows for the next code
                if (code == clear) {
                    width = smallest + 1;
                    next = clear + 2;
                    previous = -1;
                    continue;
                }
                const bool known = code < clear || (code > clear + 1 && code < next);
                if (!known && !(code == next && previous >= 0))
                    return pixels; // the end code, or one that the decoder stops at
                const int length = known ? lengthOf(code) : lengthOf(previous) + 1;
                if (previous >= 0 && next < 4096) {
                    lengths[next] = quint16(lengthOf(previous) + 1);
                    if (++next == 1 << width && width < 12)
                        ++width;
                }
                previous = code;
                pixels += length;
                if (pixels >= wanted)
                    return pixels;
            }
        }
    }
    return pixels;
}

/// The most pixels that LZW codes in `bytes` can give: 4 codes to a byte at the narrowest, of 2 bits, and each at most
/// as long as its table holds, 4096 entries.
constexpr qint64 mostLzwPixels(qint64 bytes)
{
    return bytes * 4 * 4096;
}

/// Qt's GIF reader decodes the first picture onto the screen, blank where its codes do not reach: a picture larger than
/// its codes can fill is not whole. Its reader measures the screen by one rule and makes it by another, for a screen
/// far larger than the first picture: a side that the screen names is the side that the reader must tell.
void requireGifPixels(const Bytes& bytes, QSize size)
{
    if (!bytes.has(0, 13))
        return;
    const int screenWidth = bytes.le16(6);
    const int screenHeight = bytes.le16(8);
    if ((screenWidth > 0 && screenWidth != size.width()) || (screenHeight > 0 && screenHeight != size.height()))
        throw missingPixels();
    qint64 at = 13;
    if (bytes[10] & 0x80)
        at += 3 << ((bytes[10] & 7) + 1);
    while (bytes.has(at, 2) && bytes[at] == 0x21) { // an extension: its label, then blocks up to an empty one
        for (at += 2; bytes.has(at, 1) && bytes[at] > 0;)
            at += 1 + bytes[at];
        ++at;
    }
    if (!bytes.has(at, 11) || bytes[at] != 0x2C)
        throw missingPixels();
    const qint64 wanted = qint64(bytes.le16(at + 5)) * bytes.le16(at + 7);
    if (wanted > mostLzwPixels(bytes.size()))
        throw missingPixels();
    const quint8 flags = bytes[at + 9];
    at += 10;
    if (flags & 0x80)
        at += 3 << ((flags & 7) + 1);
    if (!bytes.has(at, 1) || lzwPixels(bytes, at, wanted) < wanted)
        throw missingPixels();
}

/// The bytes of a PNG's chunks of pixel data, walked by their lengths as its reader walks them, and no more than there
/// are.
qint64 pngPixelData(const Bytes& bytes)
{
    constexpr qint64 framing = 12; // the length, the type and the checksum
    qint64 data = 0;
    for (qint64 at = 8; bytes.has(at, framing);) {
        const quint32 length = qFromBigEndian<quint32>(&bytes.at(at));
        if (bytes.slice(at + 4, 4) == "IDAT")
            data += std::min<qint64>(length, bytes.size() - at - framing);
        else if (bytes.slice(at + 4, 4) == "IEND")
            break;
        at += framing + length;
    }
    return data;
}

/// The most that deflate unpacks a byte to: a copy of 258 bytes in two bits, a code of one bit for its length and one
/// for its distance.
constexpr qint64 deflateRatio = 1032;

/// Whether the bytes can hold `size` pixels in `format` at its densest coding: a BMP in runs of 255 pixels for each two
/// bytes, a GIF in codes of two bits that each stand for as many pixels as the table holds, a PNG in rows of one bit a
/// pixel and a byte of filter, packed at deflate's best, and a JPEG in one bit for each block of 8 × 8 that its first
/// scan must code. All the bytes are counted, whatever they hold, so that no picture that a program wrote is refused.
/// WebP is bounded where libwebp reads it (webp_decoding.h).
bool holdsPixels(const Bytes& bytes, const QByteArray& format, QSize size)
{
    const qint64 width = size.width();
    const qint64 height = size.height();
    const qint64 bits = bytes.size() * 8;
    if (format == "bmp")
        return width * height <= mostRunPixels(bytes.size());
    if (format == "gif")
        return width * height <= mostLzwPixels(bytes.size());
    if (format == "png")
        return height * (1 + (width + 7) / 8) <= pngPixelData(bytes) * deflateRatio + 258;
    if (format == "jpeg")
        return (width + 7) / 8 * ((height + 7) / 8) <= bits;
    return false;
}

} // namespace

Error missingPixels()
{
    return Error::format(u"Bilden är inte hel: en del av dess bildpunkter saknas."_s);
}

QByteArray takenFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("RIFF") && bytes.size() >= 12 && QByteArrayView(bytes).sliced(8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (std::optional<Error> refusal = refusalOf(bytes))
        throw *refusal;
    return {};
}

void inspectPicture(const QByteArray& content, const QByteArray& format, QSize size)
{
    const Bytes bytes(content);
    if (!holdsPixels(bytes, format, size))
        throw missingPixels();
    if (format == "bmp")
        requireBitmapPixels(bytes, size);
    else if (format == "gif")
        requireGifPixels(bytes, size);
}

} // namespace dizur
