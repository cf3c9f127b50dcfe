#include "platform/images.h"
#include "platform/pickers.h"
#include "support/sandbox.h"

#include <QBuffer>
#include <QtEndian>

namespace dizur {
namespace {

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

QByteArray sample(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return encoded(image, format);
}

/// An ICO (type 1) or CUR (type 2) of one entry, whose directory says 256 × 256, as it does for any PNG inside.
QByteArray iconHolding(const QByteArray& png, int type = 1)
{
    QByteArray icon;
    for (const quint32 value : {0U, quint32(type), 1U})
        appendLittleEndian(icon, value, 2);
    icon.append("\0\0\0\0", 4); // 256 × 256, no palette
    appendLittleEndian(icon, 1, 2);
    appendLittleEndian(icon, 32, 2);
    appendLittleEndian(icon, png.size(), 4);
    appendLittleEndian(icon, 22, 4);
    return icon + png;
}

QByteArray appleIconHolding(const QList<QByteArray>& pngs)
{
    QByteArray entries;
    for (const QByteArray& png : pngs) {
        entries.append("ic10");
        entries.append(QByteArray(4, 0));
        qToBigEndian<quint32>(8 + png.size(), entries.data() + entries.size() - 4);
        entries.append(png);
    }
    QByteArray icns = "icns" + QByteArray(4, 0) + entries;
    qToBigEndian<quint32>(icns.size(), icns.data() + 4);
    return icns;
}

/// An MNG whose header names its size, and nothing to draw.
QByteArray mngOf(QSize size)
{
    QByteArray header(28, 0);
    qToBigEndian<quint32>(size.width(), header.data());
    qToBigEndian<quint32>(size.height(), header.data() + 4);
    QByteArray mng("\x8AMNG\r\n\x1A\n");
    appendChunk(mng, "MHDR", header);
    appendChunk(mng, "MEND", {});
    return mng;
}

/// A BMP whose header claims `size`, with the pixel data of a small one.
QByteArray bmpClaiming(QSize size)
{
    QByteArray bmp = sample({16, 16}, "bmp");
    qToLittleEndian<qint32>(size.width(), bmp.data() + 18);
    qToLittleEndian<qint32>(size.height(), bmp.data() + 22);
    return bmp + QByteArray(1024 - (bmp.size() - 54), '\x55');
}

/// A BMP of 256 colours coded in runs: each row one run, then the end of the bitmap unless `ends` is false.
QByteArray runCodedBmp(int rows, bool ends = true)
{
    QByteArray runs;
    for (int row = 0; row < rows; ++row)
        runs.append("\x10\x01\x00\x00", 4);
    if (ends)
        runs.append("\x00\x01", 2);
    const int start = 14 + 40 + 256 * 4;
    QByteArray bmp = "BM";
    for (const quint32 value : {quint32(start + runs.size()), 0U, quint32(start), 40U, 16U, 16U})
        appendLittleEndian(bmp, value, 4);
    appendLittleEndian(bmp, 1, 2);
    appendLittleEndian(bmp, 8, 2);
    for (const quint32 value : {1U, quint32(runs.size()), 0U, 0U, 256U, 0U})
        appendLittleEndian(bmp, value, 4);
    for (int colour = 0; colour < 256; ++colour)
        appendLittleEndian(bmp, colour * 0x010101, 4);
    return bmp + runs;
}

/// A GIF of four colours whose picture codes the first `coded` of its pixels, each after a clear code, so that every
/// code keeps three bits.
QByteArray gifCoding(QSize size, int coded)
{
    QByteArray gif = "GIF89a";
    appendLittleEndian(gif, size.width(), 2);
    appendLittleEndian(gif, size.height(), 2);
    gif.append("\x81\0\0", 3);
    gif.append(QByteArray::fromHex("000000 ff0000 00ff00 0000ff"));
    gif.append(',');
    for (const int value : {0, 0, size.width(), size.height()})
        appendLittleEndian(gif, value, 2);
    gif.append("\0\x02", 2);
    QByteArray codes;
    quint32 held = 0;
    int bits = 0;
    const auto put = [&](quint32 code) {
        held |= code << bits;
        for (bits += 3; bits >= 8; bits -= 8, held >>= 8)
            codes.append(char(held));
    };
    for (int pixel = 0; pixel < coded; ++pixel) {
        put(4);
        put(pixel % 4);
    }
    put(5);
    if (bits > 0)
        codes.append(char(held));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    return gif + QByteArray("\0;", 2);
}

/// A TGA of true colour with the footer by which Qt's reader knows it, and `bytes` of its pixels.
QByteArray tgaWith(QSize size, int bytes)
{
    QByteArray tga = QByteArray::fromHex("01 00 02 0000 0000 00 0000 0000");
    appendLittleEndian(tga, size.width(), 2);
    appendLittleEndian(tga, size.height(), 2);
    tga.append("\x18\x20"
               "i",
        3); // 24 bits, top-down, an identifier of one byte
    return tga + QByteArray(bytes, '\x40') + QByteArray(8, 0) + QByteArray("TRUEVISION-XFILE.\0", 18);
}

const QString oversized = u"Bilden är 22000 × 22000 bildpunkter, större än ett foto från en kamera."_s;
const QString missingPixels = u"Bilden är inte hel: en del av dess bildpunkter saknas."_s;

} // namespace

TEST(Images, APictureInsideAnotherIsMeasuredAsABareOne)
{
    // 240 megapixels that say 256 × 256 in the directory of an icon or a cursor.
    const QByteArray large = blankPng({16000, 15000});
    EXPECT_EQ(imageSize(iconHolding(large)), QSize(16000, 15000));
    EXPECT_EQ(imageSize(iconHolding(large, 2)), QSize(16000, 15000));
    const QByteArray huge = blankPng({22000, 22000});
    for (const QByteArray& icon : {iconHolding(huge), iconHolding(huge, 2)}) {
        EXPECT_EQ(errorOf([&] { imageSize(icon); }).message(), oversized);
        EXPECT_EQ(errorOf([&] { decodeImage(icon, {64, 64}); }).message(), oversized);
    }
    const QByteArray small = samplePng({40, 30});
    EXPECT_EQ(decodeImage(iconHolding(small), {20, 20}).size(), QSize(20, 15));

    // An ICNS tells no size; the largest of its pictures bounds what it may decode.
    EXPECT_EQ(errorOf([&] { imageSize(appleIconHolding({small, huge})); }).message(), oversized);
    EXPECT_EQ(errorOf([&] { imageSize(appleIconHolding({huge, small})); }).message(), oversized);
    EXPECT_EQ(imageSize(appleIconHolding({small})), QSize(40, 30));

    // What an MNG allocates shows only as it is decoded, however small its header says it is.
    for (const QSize size : {QSize(64, 48), QSize(15000, 15000)}) {
        const Error refusal = errorOf([&] { imageSize(mngOf(size)); });
        EXPECT_EQ(refusal.kind(), Error::Kind::Format);
        EXPECT_EQ(
            refusal.message(), u"Bilder i formatet MNG tas inte emot: vad de kostar syns först när de avkodas."_s);
        EXPECT_EQ(errorOf([&] { requireWholePicture(mngOf(size)); }).message(), refusal.message());
    }
}

TEST(Images, APictureWhosePixelsAreMissingIsRefusedAndAWholeOneIsTaken)
{
    const QByteArray bmp = sample({256, 256}, "bmp");
    const QByteArray xbm = sample({40, 30}, "xbm");
    const struct {
        const char* what;
        QByteArray bytes;
        QSize taken; // empty for a picture that is refused
    } cases[] = {
        {"a whole BMP", bmp, {256, 256}},
        {"a BMP cut to 1 %", bmp.first(bmp.size() / 100), {}},
        {"a BMP cut by one byte", bmp.chopped(1), {}},
        {"a BMP of 15000 × 15000 with 1 KB of pixels", bmpClaiming({15000, 15000}), {}},
        {"a BMP stored top-down, cut", bmpClaiming({16, -300}), {}},
        {"a whole BMP coded in runs", runCodedBmp(16), {16, 16}},
        {"a BMP coded in runs, cut", runCodedBmp(3, false), {}},
        {"a whole XBM", xbm, {40, 30}},
        {"an XBM of 76 bytes that claims 15000 × 15000",
            "#define a_width 15000\n#define a_height 15000\nstatic char a_bits[] = { 0x00 };\n", {}},
        {"an XBM cut", xbm.first(xbm.size() / 2), {}},
        {"a whole GIF", gifCoding({40, 30}, 1200), {40, 30}},
        {"a GIF without image data", gifCoding({100, 80}, 0), {}},
        {"a GIF with half of its pixels", gifCoding({40, 30}, 600), {}},
        {"a whole TGA", tgaWith({64, 64}, 64 * 64 * 3), {64, 64}},
        {"a TGA cut", tgaWith({64, 64}, 100), {}},
    };
    for (const auto& test : cases) {
        if (test.taken.isEmpty()) {
            EXPECT_EQ(errorOf([&] { decodeImage(test.bytes); }).message(), missingPixels) << test.what;
            EXPECT_EQ(errorOf([&] { requireWholePicture(test.bytes); }).kind(), Error::Kind::Format) << test.what;
            EXPECT_THROW(requireUsablePicture(test.bytes), Error) << test.what;
        } else {
            EXPECT_EQ(decodeImage(test.bytes).size(), test.taken) << test.what;
            EXPECT_NO_THROW(requireUsablePicture(test.bytes)) << test.what;
        }
    }
    EXPECT_EQ(errorOf([&] { requireWholePicture(bmp.first(bmp.size() / 2)); }).message(), missingPixels);
}

TEST(Pickers, APictureInsideAnotherOrWithoutItsPixelsIsRefusedByNameWhereItIsChosen)
{
    Sandbox sandbox;
    const QByteArray bmp = sample({256, 256}, "bmp");
    const struct {
        const char* name;
        QByteArray content;
        QString refusal;
    } cases[] = {
        {"ikon.ico", iconHolding(blankPng({22000, 22000})),
            u"Filen ikon.ico är 22000 × 22000 bildpunkter, större än ett foto från en kamera, och lades inte till."_s},
        {"bild.mng", mngOf({15000, 15000}), u"Filen bild.mng kan inte läsas som bild och lades inte till."_s},
        {"kort.bmp", bmp.first(bmp.size() / 100), u"Filen kort.bmp kan inte läsas som bild och lades inte till."_s},
        {"tom.gif", gifCoding({100, 80}, 0), u"Filen tom.gif kan inte läsas som bild och lades inte till."_s},
        {"hel.bmp", bmp, {}},
        {"hel.gif", gifCoding({40, 30}, 1200), {}},
        {"ikon.ico", iconHolding(samplePng({40, 30})), {}},
    };
    for (const auto& test : cases) {
        const QString path = sandbox.makeFile(test.name, test.content);
        sandbox.pickers.willPick(path);
        if (test.refusal.isEmpty())
            EXPECT_EQ(await(Pickers::get().pickImage()), path) << test.name;
        else
            EXPECT_EQ(errorOf(Pickers::get().pickImage()).message(), test.refusal) << test.name;
    }
}

} // namespace dizur
