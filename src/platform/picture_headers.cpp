#include "platform/picture_headers.h"

#include "core/error.h"
#include "platform/png_metadata.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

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
    qint64 indexOf(QByteArrayView what, qint64 from) const { return m_bytes.indexOf(what, from); }

private:
    const QByteArray& m_bytes;
};

/// A format whose header cannot tell what its reader will decode, nor what it will cost.
Error unmeasurable(const QString& format)
{
    return Error::format(
        u"Bilder i formatet "_s + format + u" tas inte emot: vad de kostar syns först när de avkodas."_s);
}

/// A format whose reader decodes into memory of its own rather than into the black picture that it is given, so that
/// what it leaves unwritten, where the bytes run out, would show what the memory held before. ICO and CUR hold a
/// bitmap or a PNG that their reader decodes apart.
Error decodedApart(const QString& format)
{
    return Error::format(
        u"Bilder i formatet "_s + format + u" tas inte emot. Spara bilden som PNG eller JPEG och försök igen."_s);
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

/// Qt's BMP reader reads rows while there are bytes, and leaves the rest of the picture as it was; a picture of many
/// pixels held in a few bytes, or whose pixels lie where its headers do, is not whole whatever reader reads it.
void requireBitmapPixels(const Bytes& bytes)
{
    if (!bytes.has(0, 30))
        return;
    const qint64 start = bytes.le32(10);
    const bool core = bytes.le32(14) == 12; // the header of OS/2, with sides of 16 bits
    if (!core && !bytes.has(0, 34))
        return;
    const qint64 width = core ? bytes.le16(18) : qint32(bytes.le32(18));
    const qint64 height =
        std::abs(core ? qint64(bytes.le16(20)) : qint64(qint32(bytes.le32(22)))); // below 0 when stored top-down
    const int bits = bytes.le16(core ? 24 : 28);
    const quint32 compression = core ? 0 : bytes.le32(30);
    if (width <= 0 || height <= 0 || bits <= 0)
        return;
    if (start < bitmapHeadersEnd(bytes, core, bits, compression))
        throw missingPixels();
    if (compression == 1 || compression == 2) {
        if (start > bytes.size() || width * height > mostRunPixels(bytes.size() - start)
            || !runsEnd(bytes, start, compression == 2))
            throw missingPixels();
    } else if (compression == 0 || compression == 3) {
        const qint64 row = (width * bits + 31) / 32 * 4;
        if (start > bytes.size() || height > (bytes.size() - start) / row)
            throw missingPixels();
    }
}

/// The one number that follows `name` and blanks wherever it stands, as in "#define drawing_width 40"; 0 where none
/// does, and -1 where two differ, as a comment may name another size.
qint64 defined(const Bytes& bytes, QByteArrayView name)
{
    qint64 found = 0;
    for (qint64 at = bytes.indexOf(name, 0); at >= 0; at = bytes.indexOf(name, at)) {
        at += name.size();
        while (bytes.has(at, 1) && (bytes[at] == ' ' || bytes[at] == '\t'))
            ++at;
        qint64 number = -1;
        for (; bytes.has(at, 1) && bytes[at] >= '0' && bytes[at] <= '9' && number < (1LL << 40); ++at)
            number = std::max<qint64>(number, 0) * 10 + (bytes[at] - '0');
        if (number >= 0 && found > 0 && number != found)
            return -1;
        found = number >= 0 ? number : found;
    }
    return found;
}

/// Each "0x" in the text, wherever it stands: the most bytes of pixels that any reader can find.
qint64 hexNumbers(const Bytes& bytes)
{
    qint64 count = 0;
    for (qint64 at = 0; at + 1 < bytes.size(); ++at)
        count += bytes[at] == '0' && (bytes[at + 1] == 'x' || bytes[at + 1] == 'X');
    return count;
}

/// Qt's XBM reader takes the sizes that its lines name and each "0x" after them as a byte of pixels, until the text
/// ends, and leaves the rest. The sizes are those that the text names, unless two of them differ, and the bytes
/// those that it can hold.
void requireXbmPixels(const Bytes& bytes)
{
    const qint64 width = defined(bytes, "_width");
    const qint64 height = defined(bytes, "_height");
    if (width < 0 || height < 0)
        throw missingPixels();
    constexpr qint64 largestSide = std::numeric_limits<int>::max(); // no picture that Qt makes is wider
    if (width == 0 || height == 0 || width > largestSide || height > largestSide)
        return;
    if ((width + 7) / 8 * height > hexNumbers(bytes))
        throw missingPixels();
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

/// Qt's GIF reader decodes the first picture onto the screen, blank where its codes do not reach: a screen or a
/// picture larger than all of its bytes can code is not whole, whatever reader reads it.
void requireGifPixels(const Bytes& bytes)
{
    if (!bytes.has(0, 13))
        return;
    if (qint64(bytes.le16(6)) * bytes.le16(8) > mostLzwPixels(bytes.size()))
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

} // namespace

Error missingPixels()
{
    return Error::format(u"Bilden är inte hel: en del av dess bildpunkter saknas."_s);
}

void inspectPicture(const QByteArray& content, const QByteArray& format)
{
    const Bytes bytes(content);
    if (format == "mng") // its reader allocates for each of the pictures and magnifications inside, as it meets them
        throw unmeasurable(u"MNG"_s);
    // Its reader decodes one of its pictures, chosen in an order of its own, of whichever format and size each entry
    // holds; its header tells neither, nor does the length that it gives itself.
    if (format == "icns")
        throw unmeasurable(u"ICNS"_s);
    static const QByteArrayList apart = {"ico", "cur", "tga", "wbmp", "xpm"};
    if (apart.contains(format))
        throw decodedApart(QString::fromLatin1(format.toUpper()));
    if (format == "png")
        requireSmallPngMetadata(content);
    else if (format == "bmp")
        requireBitmapPixels(bytes);
    else if (format == "xbm")
        requireXbmPixels(bytes);
    else if (format == "gif")
        requireGifPixels(bytes);
}

} // namespace dizur
