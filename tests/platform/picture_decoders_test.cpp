/*
 * Checks that WebP and JPEG files decode to their own pixels and never to what an earlier block
 * left in memory. The WebP tests plant a known byte in freed memory, decode, and look for that
 * byte as a grey pixel in the result. The first covers files that are taken, the second files that
 * are refused, cut or altered. The JPEG test counts scans, with markers put where they must and
 * must not count. Measuring, decoding and the checks before use are held to the same answer.
 */
#include "platform/clipboard.h"
#include "platform/images.h"
#include "platform/pickers.h"
#include "support/picture_files.h"
#include "support/sandbox.h"
#include "support/webp_files.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtEndian>

namespace dizur {
namespace {

const QString missingPixels = u"Bilden är inte hel: en del av dess bildpunkter saknas."_s;
const QString unreadable = u"Bilden kunde inte läsas."_s;
// Grey with the planted byte in all three channels. Its alpha is 255, so comparisons mask the
// alpha off: a leftover pixel is caught whatever its alpha.
const QRgb planted = qRgb(plantedByte, plantedByte, plantedByte);

// One opaque colour and one of alpha 0x80, written as ARGB. Neither has three equal channels, so
// neither can be taken for the planted grey.
constexpr QRgb green = 0xFF208040;
constexpr QRgb halfRed = 0x80FF0000;

/// Where each chunk starts, and each inside a frame.
QList<qsizetype> chunkStarts(const QByteArray& webp)
{
    QList<qsizetype> starts;
    // The first chunk follows the 12 bytes of the RIFF header. The loop needs 8 bytes left, since
    // it reads the chunk's length at offset 4.
    for (qsizetype at = 12; at + 8 <= webp.size();) {
        starts.append(at);
        const qsizetype length = qFromLittleEndian<quint32>(webp.constData() + at + 4);
        if (QByteArrayView(webp).sliced(at, 4) == "ANMF") {
            // Steps past the frame's chunk header and its 16 bytes of placement, but not past its
            // content, so the chunks inside the frame are listed next.
            at += 8 + 16;
            continue;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + length + length % 2;
    }
    return starts;
}

/// Whether the pixel shows `colour` within what lossy coding changes.
bool near(QRgb pixel, QRgb colour)
{
    // A channel may be off by 8 either way, so 0x80 of alpha passes from 0x78 to 0x88.
    const auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
    return close(qRed(pixel), qRed(colour)) && close(qGreen(pixel), qGreen(colour))
        && close(qBlue(pixel), qBlue(colour)) && close(qAlpha(pixel), qAlpha(colour));
}

/// Pixels in `area` show `inside` and all others are transparent; none shows the planted byte.
void expectFrame(const QImage& image, QRect area, QRgb inside, const std::string& what)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    // Wrong pixels are counted and reported once, since a canvas of 1024 × 1024 could otherwise
    // fail a million times.
    int wrong = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            // The planted grey is wrong even inside the area. Outside it there is no tolerance: a
            // pixel must be 0 in all four channels, so colour left under an alpha of 0 fails too.
            wrong +=
                (pixel & 0xFFFFFF) == (planted & 0xFFFFFF) || !(area.contains(x, y) ? near(pixel, inside) : pixel == 0);
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

} // namespace

TEST(Images, AnAnimatedWebpShowsItsFirstFrameOnACanvasClearedBeforeItIsDrawn)
{
    // A frame of 16 × 16 on a canvas of 1024 × 1024, so nearly all of the canvas is left for the
    // reader to clear.
    const QByteArray webp = smallFrameOnLargeCanvas(green);
    EXPECT_LE(webp.size(), 130);
    // A large photo decoded and let go leaves its pixels in the memory that the canvas may be given.
    QImage photo(2400, 1600, QImage::Format_RGB32);
    photo.fill(qRgb(200, 30, 160));
    decodeImage(encodeJpeg(photo));
    photo = {};
    const QImage canvas = decodedAfterPlanting(webp);
    ASSERT_EQ(canvas.size(), QSize(1024, 1024));
    expectFrame(canvas, {0, 0, 16, 16}, green, "the canvas");
    // The canvas shrinks by 1024 / 256 = 4, and the frame's 16 pixels with it to 4.
    expectFrame(decodedAfterPlanting(webp, {256, 256}), {0, 0, 4, 4}, green, "its thumbnail");
    EXPECT_NO_THROW(requireUsablePicture(webp));
    // "Klistra in bild" keeps it as a PNG.
    auto* offered = new QMimeData;
    // The clipboard takes ownership of the data in setMimeData(), so it is not deleted here.
    offered->setData(u"image/webp"_s, webp);
    QGuiApplication::clipboard()->setMimeData(offered);
    // As many bytes as the canvas takes at 4 to a pixel. They are planted after the offer and
    // before the paste, so that the clipboard's own decoding is the one that may be given them.
    plantInFreedMemory(1024 * 1024 * 4);
    expectFrame(decodeImage(await(Clipboard::system().readPng()).value()), {0, 0, 16, 16}, green, "as pasted");

    const QRgb opaqueRed = 0xFFFF0000;
    // The picture chunks of stills, without the file around them, ready to be placed in an
    // animation's frames.
    const QByteArray lossyRed = frameChunks(stillWebp({20, 12}, opaqueRed, false));
    const QByteArray lossyHalfRed = frameChunks(stillWebp({20, 12}, halfRed, false));
    const QByteArray losslessHalfRed = frameChunks(stillWebp({20, 12}, halfRed, true));
    // `frame` is where the first frame's colour must show; the rest of `size` must be transparent.
    // In the animation of lossless frames, a second one at 20, 18 must therefore not be seen.
    const struct {
        const char* what;
        QByteArray bytes;
        QSize size;
        QRect frame;
        QRgb colour;
    } taken[] = {
        {"a lossless still", stillWebp({40, 30}, green, true), {40, 30}, {0, 0, 40, 30}, green},
        {"a lossy still", stillWebp({40, 30}, green, false), {40, 30}, {0, 0, 40, 30}, green},
        {"a lossy still with alpha", stillWebp({40, 30}, halfRed, false), {40, 30}, {0, 0, 40, 30}, halfRed},
        {"an animation without alpha", animatedWebp({40, 30}, {{lossyRed, {10, 6}, {20, 12}}}, false), {40, 30},
            {10, 6, 20, 12}, opaqueRed},
        {"an animation with lossy alpha", animatedWebp({40, 30}, {{lossyHalfRed, {10, 6}, {20, 12}}}, true), {40, 30},
            {10, 6, 20, 12}, halfRed},
        {"an animation of lossless frames",
            animatedWebp({40, 30}, {{losslessHalfRed, {0, 0}, {20, 12}}, {lossyRed, {20, 18}, {20, 12}}}, true),
            {40, 30}, {0, 0, 20, 12}, halfRed},
        {"an animation whose first frame fills its canvas",
            animatedWebp({20, 12}, {{lossyRed, {0, 0}, {20, 12}}}, false), {20, 12}, {0, 0, 20, 12}, opaqueRed},
    };
    for (const auto& test : taken) {
        EXPECT_NO_THROW(requireWholePicture(test.bytes)) << test.what;
        EXPECT_NO_THROW(requireUsablePicture(test.bytes)) << test.what;
        EXPECT_EQ(imageSize(test.bytes), test.size) << test.what;
        const QImage image = decodedAfterPlanting(test.bytes);
        ASSERT_EQ(image.size(), test.size) << test.what;
        // Lossy coding blurs the frame's edges into what surrounds it.
        expectFrame(image.copy(test.frame.adjusted(2, 2, -2, -2)), {0, 0, 1000, 1000}, test.colour, test.what);
        // The frame is painted over with 0 and an empty area is expected, so every pixel left must
        // be 0. For a picture that its frame fills, nothing is left, and the check of the copy
        // above is the one that counts.
        QImage outside = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = test.frame.top(); y <= test.frame.bottom(); ++y) {
            for (int x = test.frame.left(); x <= test.frame.right(); ++x)
                outside.setPixel(x, y, 0);
        }
        expectFrame(outside, {}, 0, test.what);
        // 40 × 30 within 20 × 20 becomes 20 × 15, while 20 × 12 keeps its size.
        EXPECT_EQ(decodedAfterPlanting(test.bytes, {20, 20}).size(), test.size.scaled(20, 20, Qt::KeepAspectRatio))
            << test.what;
    }
}

TEST(Images, AWebpIsMeasuredAndBoundedAsLibwebpReadsIt)
{
    const QByteArray frame = frameChunks(stillWebp({16, 16}, green, true));
    const QByteArray still = stillWebp({40, 30}, green, false);
    // A lossy frame of 16000 × 15000 in the bytes of 16 × 16.
    QByteArray claimsMore = still;
    // Past the chunk's 8 bytes of header come 3 bytes of frame tag and 3 of start code, then the
    // width and the height in 2 bytes each, low byte first.
    const qsizetype sizes = claimsMore.indexOf("VP8 ") + 8 + 6;
    qToLittleEndian<quint16>(16000, claimsMore.data() + sizes);
    qToLittleEndian<quint16>(15000, claimsMore.data() + sizes + 2);
    // A still whose extended header names a larger canvas than its picture.
    const QByteArray extended =
        webpFile(webpChunk("VP8X", QByteArray::fromHex("00000000 ff0300 ff0300")) + still.sliced(12));
    // The extended header stores each side less one: ff0300, low byte first, is 1023, a canvas of
    // 1024 around a picture of 40 × 30. The frame past its canvas ends at 8 + 16 = 24 of 20.
    const struct {
        const char* what;
        QByteArray bytes;
        QString refusal;
    } refused[] = {
        {"a lossy picture that claims 240 MP in 200 bytes", claimsMore, missingPixels},
        {"a still whose canvas is larger than its picture", extended, unreadable},
        {"a frame that reaches past its canvas", animatedWebp({20, 20}, {{frame, {8, 8}, {16, 16}}}, false),
            unreadable},
        {"a canvas larger than a camera's", animatedWebp({16384, 16384}, {{frame, {0, 0}, {16, 16}}}, false),
            u"Bilden är 16384 × 16384 bildpunkter, större än ett foto från en kamera."_s},
        {"an animation without frames", animatedWebp({16, 16}, {}, false), unreadable},
    };
    for (const auto& test : refused) {
        // Asking for a thumbnail must not avoid a refusal that measuring gives, so both are held
        // to the same message.
        EXPECT_EQ(errorOf([&] { imageSize(test.bytes); }).message(), test.refusal) << test.what;
        EXPECT_EQ(errorOf([&] { decodeImage(test.bytes, {64, 64}); }).message(), test.refusal) << test.what;
        EXPECT_EQ(errorOf([&] { requireUsablePicture(test.bytes); }).kind(), Error::Kind::Format) << test.what;
    }
    EXPECT_EQ(errorOf([&] { requireWholePicture(claimsMore); }).message(), missingPixels);

    // Cut at each chunk and inside each, and with each byte of its headers changed: what is taken shows only what
    // libwebp wrote, on a canvas cleared before.
    const QByteArray animated = animatedWebp({64, 48}, {{frame, {8, 4}, {16, 16}}, {frame, {0, 0}, {16, 16}}}, false);
    const QByteArray lossyAlpha = frameChunks(stillWebp({16, 16}, halfRed, false));
    const QByteArray animatedAlpha = animatedWebp({64, 48}, {{lossyAlpha, {8, 4}, {16, 16}}}, true);
    for (const QByteArray& webp : {animated, animatedAlpha, still, stillWebp({40, 30}, halfRed, false)}) {
        QList<QByteArray> mutations;
        for (const qsizetype at : chunkStarts(webp)) {
            mutations.append(webp.first(at));
            // Six bytes in, the cut falls within the chunk's own header, after its name and half
            // of its length.
            mutations.append(webp.first(at + 6));
        }
        for (const int percent : {25, 50, 75, 99})
            mutations.append(webp.first(webp.size() * percent / 100));
        // The first four bytes stay, so that the file still begins as a RIFF. Up to 68 positions
        // with four values each give at most 272 files.
        for (qsizetype at = 4; at < std::min<qsizetype>(webp.size(), 72); ++at) {
            for (const char value : {'\x00', '\x01', '\x7F', '\xFF'}) {
                QByteArray changed = webp;
                changed[at] = value;
                mutations.append(changed);
            }
        }
        int taken = 0;
        for (const QByteArray& bytes : mutations) {
            try {
                // A file counts as taken when it decodes both whole and as a thumbnail; an error
                // in either moves on to the next, as a refusal is a good outcome here.
                for (const QSize fitWithin : {QSize(), QSize(64, 64)}) {
                    const QImage image = decodedAfterPlanting(bytes, fitWithin);
                    int shown = 0;
                    for (int y = 0; y < image.height(); ++y) {
                        for (int x = 0; x < image.width(); ++x)
                            shown += (image.pixel(x, y) & 0xFFFFFF) == (planted & 0xFFFFFF);
                    }
                    EXPECT_EQ(shown, 0) << bytes.toHex().toStdString();
                }
                ++taken;
            } catch (const Error&) {
            }
        }
        // Without this, a decoder that refused every altered file would pass.
        EXPECT_GT(taken, 0);
        EXPECT_EQ(errorOf([&] { requireWholePicture(webp.chopped(1)); }).message(),
            u"Bilden kom inte fram hel: dess slut saknas."_s);
    }
}

TEST(Images, AJpegsScansAreThoseThatItsDecoderReads)
{
    Sandbox sandbox;
    // A phone's motion photo: the video after the picture's end holds, as any random bytes do, a marker of a scan in
    // every 64 KiB.
    QByteArray video(6 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same video in each run.
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(video.data()), video.size() / 4);
    // A given pair of bytes is expected once in 65,536 places, so about 96 times in 6 MiB.
    ASSERT_GT(video.count("\xFF\xDA"), 64);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + sampleJpeg({160, 120});
    // The segment's length counts its own two bytes and is stored high byte first.
    const QByteArray exifSegment = QByteArray("\xFF\xE1") + char((exif.size() + 2) >> 8) + char(exif.size() + 2) + exif;
    // Position 2 is just after the start of image, ahead of the picture's other segments.
    const QByteArray motionPhoto = progressiveJpeg({800, 600}).insert(2, exifSegment) + video;
    for (const QByteArray& photo : {motionPhoto, sampleJpeg({800, 600}) + video}) {
        EXPECT_NO_THROW(requireWholePicture(photo));
        EXPECT_NO_THROW(requireUsablePicture(photo));
        EXPECT_EQ(imageSize(photo), QSize(800, 600));
        EXPECT_EQ(decodeImage(photo).size(), QSize(800, 600));
        EXPECT_EQ(decodeImage(photo, {260, 260}).size(), QSize(260, 195));
        const QString path = sandbox.makeFile("foto.jpg", photo);
        sandbox.pickers.willPick(path);
        EXPECT_EQ(await(Pickers::get().pickImage()), path);
    }

    // 2,000 scans of the picture itself, wherever a first end of image stands before them, are counted; none of
    // what a segment holds, nor what comes after the picture's end.
    const QByteArray endless = progressiveJpeg({800, 600}, 2000);
    const qsizetype firstScan = endless.indexOf("\xFF\xDA");
    const qsizetype secondScan = endless.indexOf("\xFF\xDA", firstScan + 2);
    // Midway between the markers of the first two scans, which lies in the coded data of the
    // first.
    const qsizetype inCodedData = (firstScan + secondScan) / 2;
    // The length 0x0192 is 402: its own 2 bytes and 100 times the 4 bytes of markers.
    const QByteArray scansInComment = QByteArray::fromHex("fffe0192") + QByteArray("\xFF\xDA\xFF\xD9", 4).repeated(100);
    // Additions that hold no scan of the picture leave the count at 2010. The last case puts a
    // complete scan header after two fill bytes and so expects 2011.
    const struct {
        const char* what;
        QByteArray bytes;
        int scans;
    } cases[] = {
        {"behind an EXIF thumbnail", QByteArray(endless).insert(2, exifSegment), 2010},
        {"behind an end of image in a comment", QByteArray(endless).insert(2, QByteArray::fromHex("fffe0004ffd9")),
            2010},
        {"with scans' markers in a comment", QByteArray(endless).insert(2, scansInComment), 2010},
        {"with a picture and a video after its end", endless + sampleJpeg({400, 300}) + video, 2010},
        {"with a restart and a coded 0xFF in a scan",
            QByteArray(endless).insert(inCodedData, QByteArray::fromHex("ffd0 ff00 ffff00")), 2010},
        {"with a scan after fill bytes in coded data",
            QByteArray(endless).insert(inCodedData, QByteArray::fromHex("ff00ffffda0008010100003f00")), 2011},
    };
    for (const auto& test : cases) {
        const QString refusal =
            u"Bilden är en JPEG i %1 svep, fler än någon kamera eller något bildprogram skriver."_s.arg(test.scans);
        // The message names the count, so a marker missed or counted twice fails here, for the
        // whole picture, its thumbnail and the check alike.
        EXPECT_EQ(errorOf([&] { decodeImage(test.bytes); }).message(), refusal) << test.what;
        EXPECT_EQ(errorOf([&] { decodeImage(test.bytes, {260, 260}); }).message(), refusal) << test.what;
        EXPECT_EQ(errorOf([&] { requireUsablePicture(test.bytes); }).message(), refusal) << test.what;
    }
}

} // namespace dizur
