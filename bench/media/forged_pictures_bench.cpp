#include "budget.h"
#include "platform/images.h"
#include "support/picture_files.h"
#include "support/sandbox.h"
#include "support/webp_files.h"

#include <QRandomGenerator>

namespace dizur {
namespace {

/// Whatever it ends in: a refusal, or memory that runs out.
std::function<void()> refusing(const std::function<void()>& work)
{
    return [work] {
        try {
            work();
        } catch (const std::exception&) {
        }
    };
}

/// A PNG of 16 × 16 with `count` packed texts, each of 7.9 MB unpacked, in 7.7 KB.
QByteArray withPackedTexts(int count)
{
    QByteArray texts;
    const QByteArray text = "Comment" + QByteArray(2, 0) + qCompress(QByteArray(7'900'000, 'a'), 9).sliced(4);
    for (int made = 0; made < count; ++made)
        appendChunk(texts, "zTXt", text);
    return samplePng({16, 16}).insert(8 + 25, texts);
}

/// What a decoder skips: one stray byte after the tables of the third scan, or a marker without a segment before it.
QByteArray withBetweenScans(QByteArray jpeg, bool stray)
{
    const qsizetype second = jpeg.indexOf("\xFF\xDA", jpeg.indexOf("\xFF\xDA") + 2);
    const qsizetype third = jpeg.indexOf("\xFF\xDA", second + 2);
    if (!stray)
        return jpeg.insert(third, "\xFF\x01");
    const qsizetype tables = jpeg.lastIndexOf("\xFF\xC4", third);
    return jpeg.insert(tables + 2 + ((quint8(jpeg[tables + 2]) << 8) | quint8(jpeg[tables + 3])), '\0');
}

} // namespace

TEST(ForgedPicturesBench, ScansBehindAStrayByteCostNothingToRefuse)
{
    // The picker's own check, as a pick waits no longer than half a minute.
    const QByteArray endless = progressiveJpeg({6000, 4000}, 2000);
    const QByteArray stray = withBetweenScans(endless, true);
    budget("The picker's check of a JPEG of 24 MP in 2,010 scans, with a stray byte after its third scan's tables",
        millisecondsOf(refusing([&stray] { requireUsablePicture(stray); })), 50);
    const QByteArray marker = withBetweenScans(endless, false);
    budget("Of it with a marker without a segment before its third scan",
        millisecondsOf(refusing([&marker] { requireUsablePicture(marker); })), 50);
}

TEST(ForgedPicturesBench, AnAnimatedWebpCostsItsCanvasAlone)
{
    const QByteArray webp = smallFrameOnLargeCanvas(qRgb(32, 128, 64));
    const auto check = [&webp] { requireUsablePicture(webp); };
    budget("Memory added by the picker's check of a WebP of 94 bytes, a frame of 16 × 16 on 1024 × 1024",
        addedMemoryOf(check), 64, "MiB");
    budget("The picker's check of it", millisecondsOf(check, 3), 100);
    budget("Its thumbnail", millisecondsOf([&webp] { decodeImage(webp, {256, 256}); }, 3), 100);
    budget("Its full view", millisecondsOf([&webp] { decodeImage(webp); }, 3), 100);
}

TEST(ForgedPicturesBench, AMotionPhotosVideoCostsNothingToSkip)
{
    QByteArray video(6 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(video.data()), video.size() / 4);
    const QByteArray photo = sampleJpeg({4000, 3000}) + video;
    budget("The picker's check of a JPEG of 12 MP of one colour, then 6 MB of video",
        millisecondsOf([&photo] { requireUsablePicture(photo); }, 3), 100);
    budget("Its thumbnail", millisecondsOf([&photo] { decodeImage(photo, {256, 256}); }, 3), 100);
}

// The memory of each first, as what was freed stays with the process and would serve a second round.
TEST(ForgedPicturesBench, WhatAPngHoldsBesidesItsPixelsCostsNothingToRefuse)
{
    const QByteArray texts = withPackedTexts(100); // 771 KB
    const auto measure = refusing([&texts] { imageSize(texts); });
    budget("Memory added by measuring a PNG of 16 × 16 with 100 packed texts of 7.9 MB", addedMemoryOf(measure), 16,
        "MiB");
    // What the bound allows is unpacked to be counted: 16 MiB, in some 30 ms.
    budget("Measuring it", millisecondsOf(measure), 100);
    const auto check = refusing([&texts] { requireUsablePicture(texts); });
    budget("Memory added by the picker's check of it", addedMemoryOf(check), 16, "MiB");
    budget("The picker's check of it", millisecondsOf(check), 100);
}

TEST(ForgedPicturesBench, AnAppleIconCostsNothingToMeasure)
{
    QByteArray shortened = appleIconHolding({blankPng({22000, 22000})});
    shortened.replace(4, 4, QByteArray("\0\0\0\x08", 4)); // its length says that it holds nothing
    const auto check = refusing([&shortened] { requireUsablePicture(shortened); });
    budget("Memory added by the picker's check of an ICNS whose length says 8, holding 22000 × 22000",
        addedMemoryOf(check), 16, "MiB");
    budget("The picker's check of it", millisecondsOf(check), 50);

    const QByteArray large = appleIconHolding({blankPng({16000, 15000})});
    const auto measure = refusing([&large] { imageSize(large); });
    budget("Memory added by measuring an ICNS of 240 MP", addedMemoryOf(measure), 16, "MiB");
    budget("Measuring it", millisecondsOf(measure), 50);
    budget("Its cover", millisecondsOf(refusing([&large] { decodeImage(large, {256, 256}); })), 50);
}

// Last, as on a build without the bound it ends in memory that runs out.
TEST(ForgedPicturesBench, AThousandPackedTextsCostNothingToRefuse)
{
    const QByteArray texts = withPackedTexts(1000); // 7.7 MB
    budget("Measuring a PNG of 16 × 16 with 1,000 packed texts of 7.9 MB",
        millisecondsOf(refusing([&texts] { imageSize(texts); })), 100);
}

TEST(ForgedPicturesBench, AFileThatItsFormatsReaderWouldMeasureByRulesOfItsOwnCostsNothingToRefuse)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"a BMP of 34 bytes whose header is 16 bytes long", bmpOfShortHeader()},
        {"a GIF of 0 × 0 with a far frame", gifOfFarFrame()},
        {"a GIF whose comment fills a screen of 16000 × 15000", gifOfCommentedScreen()},
        {"an XBM whose sizes have other names", "#define w 15000\n#define h 16000\nstatic char b[] = { 0x00 };\n"},
        {"a PPM header alone", "P6\n15000 16000\n255\n"},
        {"a TIFF of one pixel with 1,000 tags of 1 MiB", tiffOfManyTags()},
        {"a TGA of 2000 × 2000 with 10 bytes of pixels", tgaWith({2000, 2000}, 10)},
    };
    for (const auto& file : files) {
        const QByteArray& bytes = file.bytes;
        const std::string check = std::string("The picker's check of ") + file.what;
        budget(check.c_str(), millisecondsOf(refusing([&bytes] { requireUsablePicture(bytes); }), 3), 100);
        const std::string thumbnail = std::string("Its thumbnail");
        budget(thumbnail.c_str(), millisecondsOf(refusing([&bytes] { decodeImage(bytes, {260, 260}); }), 3), 100);
    }
}

} // namespace dizur
