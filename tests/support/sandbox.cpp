#include "support/sandbox.h"

#include "core/database.h"
#include "platform/images.h"
#include "services/api/http_client.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QThreadPool>

#include <array>

namespace dizur {
namespace {

QImage plainImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

/// Deflate's bits, least significant first; a Huffman code goes in with its most significant bit first.
class Bits {
public:
    void put(quint32 value, int count)
    {
        m_buffer |= quint64(value) << m_held;
        m_held += count;
        for (; m_held >= 8; m_held -= 8, m_buffer >>= 8)
            bytes.append(char(m_buffer & 0xFF));
    }

    void code(quint32 value, int length)
    {
        quint32 reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((value >> bit) & 1) << (length - 1 - bit);
        put(reversed, length);
    }

    void zeros(qint64 count)
    {
        for (; count > 0; count -= 32)
            put(0, int(std::min<qint64>(count, 32)));
    }

    void align() { zeros((8 - m_held) % 8); }

    QByteArray bytes;

private:
    quint64 m_buffer = 0;
    int m_held = 0;
};

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    for (const int shift : {24, 16, 8, 0})
        bytes.append(char(value >> shift));
}

/// A zlib stream of `count` zero bytes in one block whose codes are made for it: the literal zero and the end are two
/// bits, and a copy of 258 bytes from one back is the single bit of its length and the single bit of its distance.
QByteArray zlibZeros(qint64 count)
{
    Bits bits;
    bits.put(0x0178, 16); // deflate with a 32 KiB window, written as 78 01
    bits.put(1, 1);       // the last block
    bits.put(2, 2);       // with codes of its own
    bits.put(29, 5);      // 286 lengths of literals and lengths
    bits.put(0, 5);       // one of distances
    bits.put(14, 4);      // 18 lengths of the code of code lengths, in deflate's order
    for (const int symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1})
        bits.put(symbol == 18 ? 1 : symbol == 1 || symbol == 2 ? 2 : 0, 3);
    // That code: 18 (a run of zeros) is 0, length 1 is 10, length 2 is 11.
    const auto zeroRun = [&](int run) {
        bits.code(0, 1);
        bits.put(run - 11, 7);
    };
    bits.code(3, 2); // the literal zero: 2 bits
    zeroRun(138);
    zeroRun(117);
    bits.code(3, 2); // the end: 2 bits
    zeroRun(28);
    bits.code(2, 2); // length 258: 1 bit
    bits.code(2, 2); // distance 1: 1 bit
    // The codes: 258 is 0, the literal zero 10, the end 11; distance 1 is 0. The first zero is a literal, and each
    // copy after it two zero bits.
    bits.code(2, 2);
    const qint64 copies = (count - 1) / 258;
    bits.zeros(2 * copies);
    for (qint64 left = count - 1 - copies * 258; left > 0; --left)
        bits.code(2, 2);
    bits.code(3, 2);
    bits.align();
    appendBigEndian(bits.bytes, quint32(count % 65521) << 16 | 1); // the Adler-32 of zeros
    return bits.bytes;
}

quint32 crc32(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> all{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            all[n] = c;
        }
        return all;
    }();
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFF;
}

} // namespace

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = type + data;
    png.append(typed);
    appendBigEndian(png, crc32(typed));
}

QByteArray blankPng(QSize size)
{
    QByteArray header;
    appendBigEndian(header, quint32(size.width()));
    appendBigEndian(header, quint32(size.height()));
    header.append("\x08\x06\0\0\0", 5); // 8 bits of red, green, blue and alpha, not interlaced
    QByteArray png("\x89PNG\r\n\x1A\n");
    appendChunk(png, "IHDR", header);
    // Each row: its filter, none, and four zero bytes a pixel.
    appendChunk(png, "IDAT", zlibZeros(qint64(size.height()) * (1 + 4 * qint64(size.width()))));
    appendChunk(png, "IEND", {});
    return png;
}

Sandbox::~Sandbox()
{
    restart();
}

void Sandbox::restart()
{
    // Work that is still under way must end while its files and fakes exist.
    const auto pools = qApp->findChildren<QThreadPool*>(Qt::FindDirectChildrenOnly);
    do {
        for (QThreadPool* pool : pools)
            pool->waitForDone();
        drainEvents();
    } while (std::ranges::any_of(pools, &QThreadPool::activeThreadCount));
    Database::closeAll();
    HttpClient::forgetServers();
}

QString Sandbox::makeFile(const QString& name, QByteArrayView content) const
{
    writeFile(path(name), content);
    return path(name);
}

FullDisk::FullDisk(const QString& pathPart)
    : DiskObserver([pathPart](DiskStep step, const QString& path) {
          if ((step == DiskStep::Write || step == DiskStep::Sync || step == DiskStep::Commit)
              && path.contains(pathPart))
              throw Error::fileSystem(u"Disken är full"_s, path);
      })
{
}

SlowDisk::SlowDisk(const QString& pathPart)
    : m_disk([this, pathPart](DiskStep step, const QString& path) {
          if (step == DiskStep::Write && path.contains(pathPart) && !m_released) {
              m_holding = true;
              m_gate.acquire();
          }
      })
{
}

void SlowDisk::release()
{
    if (!m_released.exchange(true))
        m_gate.release();
}

QByteArray samplePng(QSize size, QColor color)
{
    return encodePng(plainImage(size, color));
}

QByteArray sampleJpeg(QSize size, QColor color)
{
    return encodeJpeg(plainImage(size, color));
}

QByteArray progressiveJpeg(QSize size, int repeats)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(plainImage(size, Qt::darkGreen)))
        throw std::runtime_error("no progressive JPEG");
    QByteArray jpeg = buffer.data();
    const qsizetype lastScan = jpeg.lastIndexOf("\xFF\xDA");
    const qsizetype end = jpeg.size() - 2;
    jpeg.insert(end, jpeg.sliced(lastScan, end - lastScan).repeated(repeats));
    return jpeg;
}

} // namespace dizur
