#include "platform/png_metadata.h"

#include "core/error.h"

#include <QScopeGuard>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <string_view>

namespace dizur {
namespace {

/// The most that the chunks besides the pixels may cost. A photo's texts and colour profile take kilobytes, and a
/// printer's profile a few megabytes; a file of 771 KB holding 100 packed texts of 7.9 MB each took 8 s and 3.8 GB to
/// measure, since its reader unpacks each text whole and keeps it.
constexpr qint64 mostMetadataBytes = 16 << 20;

/// What each packed chunk costs a reader besides what it unpacks to: an unpacking of its own and a text to keep.
/// Counted for every one, so that a file of many small ones is bounded as a file of a few large ones is.
constexpr qint64 packedChunkCost = 1024;

class Budget {
public:
    qint64 left() const { return m_left; }
    void spend(qint64 bytes)
    {
        m_left -= bytes;
        if (m_left < 0) {
            throw Error::format(u"Bilden är en PNG med mer text och data vid sidan av bildpunkterna än någon kamera "
                                u"eller något bildprogram skriver."_s);
        }
    }

private:
    qint64 m_left = mostMetadataBytes;
};

quint32 be32(QByteArrayView bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.data() + at);
}

/// Where the packed part of a chunk's data starts, past the fields that come before it; -1 where it holds none. A
/// packed text and a profile start with a name and the method of packing; a text that may be packed says whether it
/// is, and names its language and its name translated before the text.
qsizetype packedFrom(QByteArrayView type, QByteArrayView data)
{
    qsizetype at = data.indexOf('\0');
    if (at < 0)
        return -1;
    if (type != "iTXt")
        return at + 2;
    if (at + 1 >= data.size() || data[at + 1] == 0)
        return -1;
    at = data.indexOf('\0', at + 3);
    if (at >= 0)
        at = data.indexOf('\0', at + 1);
    return at < 0 ? -1 : at + 1;
}

/// What zlib's data unpacks to, as a reader would unpack it: to its end, or to the first byte that it cannot unpack.
/// Stops once past `limit`, so that the count costs no more than the limit, whatever the data would unpack to.
qint64 unpackedSize(z_stream& stream, QByteArrayView packed, qint64 limit)
{
    inflateReset(&stream);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(std::min<qsizetype>(packed.size(), std::numeric_limits<uInt>::max()));
    std::array<Bytef, 32 * 1024> out; // thrown away: only its amount counts
    qint64 total = 0;
    for (int result = Z_OK; result == Z_OK && total <= limit;) {
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
        total += qint64(out.size() - stream.avail_out);
        if (stream.avail_out > 0 && stream.avail_in == 0)
            break; // the data ends before its stream does
    }
    return total;
}

/// Every chunk that a reader unpacks, wherever its type stands in the bytes, so that no framing of the chunks, lying
/// length or container around them hides one: a packed text, a text that may be packed, and a colour profile.
void spendOnPackedChunks(QByteArrayView bytes, Budget& budget)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw std::bad_alloc();
    const auto end = qScopeGuard([&stream] { inflateEnd(&stream); });
    const std::string_view all(bytes.data(), size_t(bytes.size())); // whose search runs at the speed of memory
    for (const std::string_view type : {"zTXt", "iTXt", "iCCP"}) {
        for (size_t found = all.find(type, 4); found != std::string_view::npos; found = all.find(type, found + 1)) {
            const auto at = qsizetype(found);
            budget.spend(packedChunkCost);
            const qsizetype from = at + 4;
            const QByteArrayView data = bytes.sliced(from, std::min<qint64>(be32(bytes, at - 4), bytes.size() - from));
            if (const qsizetype packed = packedFrom(QByteArrayView(type), data); packed >= 0 && packed < data.size())
                budget.spend(unpackedSize(stream, data.sliced(packed), budget.left()));
        }
    }
}

/// The chunks of the PNG at `at` besides its pixels, as they stand, up to its end. The pixels, in the picture's chunks
/// and in those of an animation's other frames, cost what the picture's sides allow.
void spendOnChunks(QByteArrayView bytes, qsizetype at, Budget& budget)
{
    for (at += 8; at <= bytes.size() - 8;) {
        const qint64 length = be32(bytes, at);
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        if (type != "IDAT" && type != "fdAT")
            budget.spend(12 + std::min<qint64>(length, bytes.size() - at - 8));
        if (type == "IEND")
            return;
        at += 12 + length;
    }
}

} // namespace

void requireSmallPngMetadata(QByteArrayView bytes, qsizetype start)
{
    Budget budget;
    if (start >= 0 && start < bytes.size() && bytes.sliced(start).startsWith("\x89PNG\r\n\x1A\n"))
        spendOnChunks(bytes, start, budget);
    spendOnPackedChunks(bytes, budget);
}

} // namespace dizur
