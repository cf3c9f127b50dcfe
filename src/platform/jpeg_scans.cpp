#include "platform/jpeg_scans.h"

#include <algorithm>
#include <cstring>

namespace dizur {
namespace {

constexpr quint8 startOfImage = 0xD8;
constexpr quint8 endOfImage = 0xD9;
constexpr quint8 startOfScan = 0xDA;

/// A restart marker, which stands inside a scan's coded data and ends nothing.
constexpr bool restarts(quint8 marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

/// Markers below those of frames: the temporary one, which has no segment, and the reserved ones. Between segments
/// libjpeg skips the first and stops at the others; inside a scan whose coded data has restarts, it skips them all as
/// it looks for the next restart.
constexpr bool belowFrames(quint8 marker)
{
    return marker < 0xC0;
}

/// The bytes as libjpeg's reader takes them in.
class Markers {
public:
    explicit Markers(QByteArrayView bytes) : m_bytes(bytes) {}

    /// Where the next marker's code stands, as libjpeg's reader looks for it: past any bytes that are not 0xFF, fill
    /// bytes of 0xFF, and 0xFF 0x00, which is a byte of coded data; -1 where the bytes run out first, as libjpeg then
    /// reads an end of image.
    qsizetype next(qsizetype at) const
    {
        while (at < m_bytes.size()) {
            const void* found = std::memchr(m_bytes.data() + at, 0xFF, size_t(m_bytes.size() - at));
            if (!found)
                return -1;
            at = static_cast<const char*>(found) - m_bytes.data() + 1;
            while (at < m_bytes.size() && byte(at) == 0xFF)
                ++at;
            if (at < m_bytes.size() && byte(at) != 0x00)
                return at;
        }
        return -1;
    }

    /// Past the segment whose marker's code stands at `code`, by the length that it gives itself: libjpeg reads or
    /// skips that many bytes, and no fewer than the length's own two.
    qsizetype pastSegment(qsizetype code) const
    {
        if (code + 3 > m_bytes.size())
            return m_bytes.size();
        const qsizetype length = (byte(code + 1) << 8) | byte(code + 2);
        return code + 1 + std::max<qsizetype>(length, 2);
    }

    quint8 byte(qsizetype at) const { return quint8(m_bytes[at]); }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArrayView m_bytes;
};

} // namespace

JpegScans scansOfJpeg(QByteArrayView bytes)
{
    JpegScans scans;
    const Markers markers(bytes);
    if (bytes.size() < 2 || markers.byte(0) != 0xFF || markers.byte(1) != startOfImage)
        return scans;
    bool inScan = false;
    for (qsizetype at = 2; at < markers.size();) {
        const qsizetype code = markers.next(at);
        if (code < 0)
            break;
        const quint8 marker = markers.byte(code);
        if (restarts(marker) || belowFrames(marker)) {
            if (!inScan && marker != 0x01) // a reserved marker, at which libjpeg gives up
                break;
            at = code + 1;
            continue;
        }
        inScan = false;
        if (marker == endOfImage) {
            scans.ends = true;
            break;
        }
        if (marker == startOfImage) // a second start, at which libjpeg gives up
            break;
        // Every other marker has a segment, which libjpeg reads or skips by its length, even where it would then
        // give up at what it found in it: counting on is never fewer scans than it reads.
        at = markers.pastSegment(code);
        if (marker == startOfScan) {
            ++scans.count;
            inScan = true;
        }
    }
    return scans;
}

} // namespace dizur
