#include "platform/delivered_pictures.h"

#include "core/error.h"
#include "platform/images.h"

#include <QtEndian>

#include <array>
#include <optional>

namespace dizur {
namespace {

using Verdict = DeliveredPicture;

/// Bounds-checked reads: a read past the end gives nothing, which every reader below takes as a picture cut short.
class Bytes {
public:
    explicit Bytes(const QByteArray& bytes) : m_bytes(bytes) {}

    qint64 size() const { return m_bytes.size(); }
    bool has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= size() - count; }
    quint8 at(qint64 index) const { return quint8(m_bytes[index]); }
    bool startsWith(QByteArrayView prefix) const { return m_bytes.startsWith(prefix); }
    bool holds(qint64 index, QByteArrayView what) const
    {
        return has(index, what.size()) && QByteArrayView(m_bytes).sliced(index, what.size()) == what;
    }
    QByteArray slice(qint64 index, qint64 count) const { return m_bytes.sliced(index, count); }
    qint64 indexOf(QByteArrayView what, qint64 from) const { return m_bytes.indexOf(what, from); }

    quint16 le16(qint64 index) const { return qFromLittleEndian<quint16>(m_bytes.constData() + index); }
    quint32 le32(qint64 index) const { return qFromLittleEndian<quint32>(m_bytes.constData() + index); }
    quint16 be16(qint64 index) const { return qFromBigEndian<quint16>(m_bytes.constData() + index); }
    quint32 be32(qint64 index) const { return qFromBigEndian<quint32>(m_bytes.constData() + index); }
    quint64 be64(qint64 index) const { return qFromBigEndian<quint64>(m_bytes.constData() + index); }

private:
    const QByteArray& m_bytes;
};

Verdict wholeIf(bool whole)
{
    return whole ? Verdict::Whole : Verdict::Cut;
}

/// ICO and CUR: a directory of pictures, each a PNG or a bitmap without its file header, at the offset that it names.
Verdict icon(const Bytes& bytes)
{
    if (!bytes.has(0, 6) || bytes.le16(0) != 0 || (bytes.le16(2) != 1 && bytes.le16(2) != 2) || bytes.le16(4) == 0)
        return Verdict::Other;
    const qint64 count = bytes.le16(4);
    const qint64 directoryEnd = 6 + 16 * count;
    if (!bytes.has(0, directoryEnd))
        return Verdict::Cut;
    for (qint64 entry = 6; entry < directoryEnd; entry += 16) {
        const qint64 length = bytes.le32(entry + 8);
        const qint64 offset = bytes.le32(entry + 12);
        if (length == 0 || offset < directoryEnd || !bytes.has(offset, length))
            return Verdict::Cut;
        if (bytes.holds(offset, "\x89PNG\r\n\x1a\n")) {
            try {
                requireWholePicture(bytes.slice(offset, length));
            } catch (const Error&) {
                return Verdict::Cut;
            }
            continue;
        }
        if (length < 16 || bytes.le32(offset) < 12)
            return Verdict::Cut;
        const qint64 header = bytes.le32(offset);
        const qint64 width = qint32(bytes.le32(offset + 4));
        const qint64 height = std::abs(qint64(qint32(bytes.le32(offset + 8)))) / 2; // the pixels, then their mask
        const int bits = bytes.le16(offset + 14);
        if (width <= 0 || height <= 0 || bits <= 0 || bits > 32 || !bytes.has(offset, 36))
            return Verdict::Cut;
        const qint64 used = bytes.le32(offset + 32);
        const qint64 palette = bits <= 8 ? std::min<qint64>(used > 0 ? used : 1 << bits, 1 << bits) * 4 : 0;
        const qint64 row = (width * bits + 31) / 32 * 4;
        if (header + palette + row * height > length)
            return Verdict::Cut;
    }
    return Verdict::Whole;
}

/// ICNS: a length for the whole, and entries of a type and a length that fill it exactly.
Verdict appleIcon(const Bytes& bytes)
{
    if (!bytes.holds(0, "icns"))
        return Verdict::Other;
    if (!bytes.has(0, 8))
        return Verdict::Cut;
    const qint64 total = bytes.be32(4);
    if (total < 16 || total > bytes.size())
        return Verdict::Cut;
    qint64 at = 8;
    while (at < total) {
        if (at + 8 > total)
            return Verdict::Cut;
        const qint64 length = bytes.be32(at + 4);
        if (length < 8 || at + length > total)
            return Verdict::Cut;
        at += length;
    }
    return Verdict::Whole;
}

/// TIFF: a chain of directories, each naming where its strips or tiles lie and how long they are.
class Tiff {
public:
    explicit Tiff(const Bytes& bytes) : m_bytes(bytes), m_little(bytes.at(0) == 'I') {}

    Verdict check() const
    {
        qint64 directory = u32(4);
        bool pixels = false;
        for (int seen = 0; directory != 0; ++seen) {
            // A chain that comes back, or never ends, is no picture that a writer made.
            if (seen == 256 || directory < 8 || !m_bytes.has(directory, 2))
                return Verdict::Cut;
            const qint64 entries = u16(directory);
            const qint64 next = directory + 2 + 12 * entries;
            if (!m_bytes.has(next, 4))
                return Verdict::Cut;
            std::array<std::optional<QList<qint64>>, 4> parts; // strip offsets, strip lengths, tile offsets, lengths
            for (qint64 entry = directory + 2; entry < next; entry += 12) {
                const int tag = u16(entry);
                const int slot = tag == 273 ? 0 : tag == 279 ? 1 : tag == 324 ? 2 : tag == 325 ? 3 : -1;
                if (slot < 0)
                    continue;
                parts[slot] = values(entry);
                if (!parts[slot])
                    return Verdict::Cut;
            }
            const bool strips = parts[0] && parts[1];
            const bool tiles = parts[2] && parts[3];
            if (strips || tiles) {
                const QList<qint64>& offsets = *parts[strips ? 0 : 2];
                const QList<qint64>& lengths = *parts[strips ? 1 : 3];
                if (offsets.isEmpty() || offsets.size() != lengths.size())
                    return Verdict::Cut;
                for (qsizetype part = 0; part < offsets.size(); ++part) {
                    if (!m_bytes.has(offsets[part], lengths[part]))
                        return Verdict::Cut;
                }
                pixels = true;
            }
            directory = u32(next);
        }
        return wholeIf(pixels);
    }

private:
    quint16 u16(qint64 at) const { return m_little ? m_bytes.le16(at) : m_bytes.be16(at); }
    quint32 u32(qint64 at) const { return m_little ? m_bytes.le32(at) : m_bytes.be32(at); }

    /// The numbers of an entry of shorts or longs, where they stand: in the entry itself when they fit in it.
    std::optional<QList<qint64>> values(qint64 entry) const
    {
        const int type = u16(entry + 2);
        const qint64 count = u32(entry + 4);
        const int width = type == 3 ? 2 : type == 4 ? 4 : 0;
        if (width == 0 || count > m_bytes.size())
            return std::nullopt;
        const qint64 at = count * width <= 4 ? entry + 8 : qint64(u32(entry + 8));
        if (!m_bytes.has(at, count * width))
            return std::nullopt;
        QList<qint64> numbers;
        numbers.reserve(count);
        for (qint64 index = 0; index < count; ++index)
            numbers.append(width == 2 ? u16(at + 2 * index) : u32(at + 4 * index));
        return numbers;
    }

    const Bytes& m_bytes;
    const bool m_little;
};

Verdict tiff(const Bytes& bytes)
{
    if (!bytes.startsWith("II*\0"_ba) && !bytes.startsWith("MM\0*"_ba))
        return Verdict::Other;
    return bytes.has(0, 8) ? Tiff(bytes).check() : Verdict::Cut;
}

/// MNG: chunks of a length, a type, their data and a checksum, the first its header, up to the one that ends it.
Verdict mng(const Bytes& bytes)
{
    if (!bytes.startsWith("\x8aMNG\r\n\x1a\n"))
        return Verdict::Other;
    for (qint64 at = 8; bytes.has(at, 12);) {
        const qint64 length = bytes.be32(at);
        if ((at == 8 && !bytes.holds(at + 4, "MHDR")) || !bytes.has(at, 12 + length))
            return Verdict::Cut;
        if (bytes.holds(at + 4, "MEND"))
            return Verdict::Whole;
        at += 12 + length;
    }
    return Verdict::Cut;
}

/// The text of a picture, up to where a NUL or the end stands.
class Text {
public:
    Text(const Bytes& bytes, qint64 at) : m_bytes(bytes), m_at(at) {}

    qint64 position() const { return m_at; }
    bool atEnd() const { return !m_bytes.has(m_at, 1); }

    /// Past blanks and the comments that run from "#" to the end of a line.
    void skipBlanks()
    {
        while (!atEnd()) {
            const char c = char(m_bytes.at(m_at));
            if (c == '#') {
                while (!atEnd() && m_bytes.at(m_at) != '\n')
                    ++m_at;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
                ++m_at;
            } else {
                return;
            }
        }
    }

    /// A number of decimal digits, not larger than 2^31; nothing where none stands.
    std::optional<qint64> number()
    {
        skipBlanks();
        qint64 value = -1;
        for (; !atEnd() && m_bytes.at(m_at) >= '0' && m_bytes.at(m_at) <= '9'; ++m_at) {
            value = std::max<qint64>(value, 0) * 10 + (m_bytes.at(m_at) - '0');
            if (value > (qint64(1) << 31))
                return std::nullopt;
        }
        return value >= 0 ? std::optional(value) : std::nullopt;
    }

    /// A number of digits standing alone; a plain bitmap may write its bits without blanks between them.
    qint64 countDigits(qint64 wanted, bool singleDigits)
    {
        qint64 found = 0;
        while (found < wanted) {
            skipBlanks();
            if (atEnd())
                break;
            if (singleDigits) {
                const char c = char(m_bytes.at(m_at++));
                if (c != '0' && c != '1')
                    break;
                ++found;
            } else if (number()) {
                ++found;
            } else {
                break;
            }
        }
        return found;
    }

private:
    const Bytes& m_bytes;
    qint64 m_at;
};

/// PBM, PGM and PPM: a size in text, and then the pixels, in text or in bytes.
Verdict portableMap(const Bytes& bytes)
{
    if (!bytes.has(0, 3) || bytes.at(0) != 'P' || bytes.at(1) < '1' || bytes.at(1) > '6')
        return Verdict::Other;
    const char kind = char(bytes.at(1));
    const char after = char(bytes.at(2));
    if (after != ' ' && after != '\t' && after != '\r' && after != '\n' && after != '#')
        return Verdict::Other;
    Text text(bytes, 2);
    const bool bitmap = kind == '1' || kind == '4';
    const std::optional<qint64> width = text.number();
    const std::optional<qint64> height = text.number();
    const std::optional<qint64> most = bitmap ? std::optional<qint64>(1) : text.number();
    if (!width || !height || !most || *width == 0 || *height == 0 || *most == 0 || *most > 65535)
        return Verdict::Cut;
    const qint64 channels = kind == '3' || kind == '6' ? 3 : 1;
    // Bounded before it is multiplied: no picture of more pixels than its bytes have bits is whole.
    if (*width > bytes.size() * 8 || *height > bytes.size() * 8)
        return Verdict::Cut;
    const qint64 samples = *width * *height * channels;
    if (kind <= '3')
        return wholeIf(samples <= bytes.size() && text.countDigits(samples, kind == '1') == samples);
    const qint64 start = text.position() + 1; // one blank after the header
    const qint64 length = kind == '4' ? (*width + 7) / 8 * *height : samples * (*most > 255 ? 2 : 1);
    return wholeIf(bytes.has(start, length));
}

/// The number that follows `name` and blanks, as in "#define drawing_width 40".
std::optional<qint64> defined(const Bytes& bytes, QByteArrayView name, qint64 before)
{
    const qint64 at = bytes.indexOf(name, 0);
    if (at < 0 || at > before)
        return std::nullopt;
    Text text(bytes, at + name.size());
    return text.number();
}

/// Each "0x" in the text from `from` on.
qint64 hexNumbers(const Bytes& bytes, qint64 from)
{
    qint64 count = 0;
    for (qint64 at = bytes.indexOf("0x", from); at >= 0; at = bytes.indexOf("0x", at + 2))
        ++count;
    return count;
}

/// XBM: C text that defines its size and lists its bits as hexadecimal bytes, or shorts in the older form.
Verdict xbm(const Bytes& bytes)
{
    const qint64 define = bytes.indexOf("#define", 0);
    if (define < 0 || define > 256 || bytes.indexOf("_width", 0) < 0)
        return Verdict::Other;
    const qint64 open = bytes.indexOf("{", 0);
    const qint64 close = bytes.indexOf("}", std::max<qint64>(open, 0));
    const std::optional<qint64> width = defined(bytes, "_width", open);
    const std::optional<qint64> height = defined(bytes, "_height", open);
    if (open < 0 || close < 0 || !width || !height || *width == 0 || *height == 0)
        return Verdict::Cut;
    const bool shorts = bytes.indexOf("short", 0) >= 0 && bytes.indexOf("short", 0) < open;
    const qint64 units = (*width + (shorts ? 15 : 7)) / (shorts ? 16 : 8);
    if (units > bytes.size() || *height > bytes.size())
        return Verdict::Cut;
    return wholeIf(hexNumbers(bytes, open) >= units * *height);
}

/// XPM: C text whose first string gives the size, the colours and the characters of a pixel, and whose further
/// strings give the colours and then one row each.
Verdict xpm(const Bytes& bytes)
{
    if (!bytes.startsWith("/* XPM */"))
        return Verdict::Other;
    QList<qint64> lengths; // of the strings, in order
    qint64 firstStart = -1;
    qint64 at = bytes.indexOf("{", 0);
    if (at < 0)
        return Verdict::Cut;
    for (++at; bytes.has(at, 1) && bytes.at(at) != '}';) {
        if (bytes.holds(at, "/*")) {
            const qint64 end = bytes.indexOf("*/", at + 2);
            if (end < 0)
                return Verdict::Cut;
            at = end + 2;
        } else if (bytes.at(at) == '"') {
            const qint64 end = bytes.indexOf("\"", at + 1);
            if (end < 0)
                return Verdict::Cut;
            if (firstStart < 0)
                firstStart = at + 1;
            lengths.append(end - at - 1);
            at = end + 1;
        } else {
            ++at;
        }
    }
    if (!bytes.has(at, 1) || firstStart < 0)
        return Verdict::Cut;
    Text values(bytes, firstStart);
    const std::optional<qint64> width = values.number();
    const std::optional<qint64> height = values.number();
    const std::optional<qint64> colours = values.number();
    const std::optional<qint64> perPixel = values.number();
    if (!width || !height || !colours || !perPixel || *width == 0 || *height == 0 || *perPixel == 0
        || lengths.size() < 1 + *colours + *height)
        return Verdict::Cut;
    for (qint64 row = 1 + *colours; row < 1 + *colours + *height; ++row) {
        if (lengths[row] < *width * *perPixel)
            return Verdict::Cut;
    }
    return Verdict::Whole;
}

/// TGA: a header of fixed fields with no mark of its own, a colour map, and pixels as they are or in runs.
Verdict tga(const Bytes& bytes)
{
    if (!bytes.has(0, 18))
        return Verdict::Other;
    const int mapType = bytes.at(1);
    const int type = bytes.at(2);
    const int mapDepth = bytes.at(7);
    const qint64 width = bytes.le16(12);
    const qint64 height = bytes.le16(14);
    const int depth = bytes.at(16);
    const bool mapped = type == 1 || type == 9;
    const bool known = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    const auto isDepth = [](int bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; };
    if (mapType > 1 || !known || (mapped && mapType != 1) || !isDepth(depth) || (mapType == 1 && !isDepth(mapDepth))
        || width == 0 || height == 0 || (bytes.at(17) & 0xc0) != 0)
        return Verdict::Other;
    const qint64 pixelBytes = (depth + 7) / 8;
    const qint64 start = 18 + bytes.at(0) + (mapType == 1 ? bytes.le16(5) * ((mapDepth + 7) / 8) : 0);
    const qint64 pixels = width * height;
    if (type < 9)
        return wholeIf(bytes.has(start, pixels * pixelBytes));
    qint64 found = 0;
    for (qint64 at = start; found < pixels;) {
        if (!bytes.has(at, 1))
            return Verdict::Cut;
        const quint8 packet = bytes.at(at);
        const qint64 count = (packet & 0x7f) + 1;
        at += 1 + ((packet & 0x80) ? pixelBytes : count * pixelBytes);
        if (at > bytes.size())
            return Verdict::Cut;
        found += count;
    }
    return Verdict::Whole;
}

/// WBMP: a type and a header of 0, the sides in bytes of seven bits, and a bit for each pixel.
Verdict wbmp(const Bytes& bytes)
{
    if (!bytes.has(0, 4) || bytes.at(0) != 0 || bytes.at(1) != 0)
        return Verdict::Other;
    qint64 at = 2;
    const auto side = [&]() -> qint64 {
        qint64 value = 0;
        for (int part = 0; part < 4 && bytes.has(at, 1); ++part) {
            const quint8 byte = bytes.at(at++);
            value = value << 7 | (byte & 0x7f);
            if ((byte & 0x80) == 0)
                return value;
        }
        return 0;
    };
    const qint64 width = side();
    const qint64 height = side();
    // With no mark of its own, it is known only by its length, which it fills exactly: one cut short is none.
    if (width == 0 || height == 0 || bytes.size() - at != (width + 7) / 8 * height)
        return Verdict::Other;
    return Verdict::Whole;
}

/// HEIF, AVIF and JPEG 2000: boxes of a length and a type that fill the file exactly, among them the one that the
/// pictures are described in.
Verdict boxes(const Bytes& bytes)
{
    static constexpr std::array<QByteArrayView, 12> heifBrands{
        "heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    const bool jpeg2000 = bytes.startsWith("\0\0\0\x0cjP  \r\n\x87\n"_ba);
    const bool heif = bytes.holds(4, "ftyp") && bytes.has(8, 4)
        && std::ranges::any_of(heifBrands, [&](QByteArrayView brand) { return bytes.holds(8, brand); });
    if (!jpeg2000 && !heif)
        return Verdict::Other;
    const QByteArrayView described = jpeg2000 ? "jp2c" : "meta";
    bool found = false;
    qint64 at = 0;
    while (at < bytes.size()) {
        if (!bytes.has(at, 8))
            return Verdict::Cut;
        qint64 length = bytes.be32(at);
        if (length == 1) {
            if (!bytes.has(at, 16) || bytes.be64(at + 8) > quint64(bytes.size()))
                return Verdict::Cut;
            length = qint64(bytes.be64(at + 8));
        } else if (length == 0) {
            length = bytes.size() - at; // the last box, to the end
        }
        if (length < 8 || !bytes.has(at, length))
            return Verdict::Cut;
        found = found || bytes.holds(at + 4, described);
        at += length;
    }
    return wholeIf(found);
}

} // namespace

DeliveredPicture undecodedPicture(const QByteArray& content)
{
    // The first format that knows the bytes decides; those with a mark of their own come before those without.
    const Bytes bytes(content);
    for (const auto reader : {icon, appleIcon, tiff, mng, portableMap, xbm, xpm, boxes, wbmp, tga}) {
        if (const Verdict verdict = reader(bytes); verdict != Verdict::Other)
            return verdict;
    }
    return Verdict::Other;
}

void requireWholeDeliveredPicture(const QByteArray& bytes)
{
    // What these formats' own structure tells decides for them, whatever a reader of theirs would make of the bytes.
    switch (undecodedPicture(bytes)) {
    case DeliveredPicture::Whole: return;
    case DeliveredPicture::Cut: throw Error::format(u"Bilden kom inte fram hel: dess slut saknas."_s);
    case DeliveredPicture::Other: requireWholePicture(bytes);
    }
}

} // namespace dizur
