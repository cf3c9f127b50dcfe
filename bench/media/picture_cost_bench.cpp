/*
 * Budgets what large pictures cost to decode in full, to make a thumbnail of and to check when
 * picked. The photos are stretched from one small grainy image and encoded by Qt. In the first
 * test the memory of the full decode is also the yardstick for the thumbnail's. The last test
 * swallows the error of a refusal, as only the time until then counts.
 */
#include "budget.h"
#include "core/files.h"
#include "platform/images.h"
#include "support/sandbox.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

namespace dizur {
namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

/// With enough grain to be as large as a real photo.
QImage grainy(QSize size)
{
    QImage grain(1000, 750, QImage::Format_RGB32);
    QRandomGenerator random(1);
    // Each colour channel gets 0 to 0x3F on top of its base, so green ends at 0x8F at most and no
    // channel carries into the next.
    for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(grain.bits()), grain.sizeInBytes() / 4))
        pixel = 0xFF205020 + (random.generate() & 0x3F3F3F);
    return grain.scaled(size);
}

} // namespace

// The memory first, as what was freed stays with the process and would serve a second round.
TEST(PictureCostBench, AThumbnailCostsNoMoreThanTheFullDecode)
{
    const QImage photo = grainy({8000, 6000});
    const struct {
        const char* name;
        QByteArray bytes;
    } pictures[] = {
        {"a transparent PNG of 240 MP", blankPng({17900, 13400})},
        {"a PNG of 48 MP", encoded(photo, "png")},
        {"a grey PNG of 48 MP", encoded(photo.convertToFormat(QImage::Format_Grayscale8), "png")},
    };
    for (const auto& picture : pictures) {
        const double thumbnail = addedMemoryOf([&] { decodeImage(picture.bytes, {260, 260}); });
        // At four bytes a pixel, 17900 × 13400 takes about 915 MiB, so the limit of 1000 has no
        // room for a second copy.
        const double whole = addedMemoryOf([&] { decodeImage(picture.bytes); });
        const std::string name(picture.name);
        budget(("Memory of the full decode of " + name).c_str(), whole, 1000, "MiB");
        // Beyond that, the thumbnail's own pixels and the rows that it is made from.
        budget("Memory of its thumbnail beyond that", thumbnail - whole, 2, "MiB");
        const double decoding = millisecondsOf([&] { decodeImage(picture.bytes); });
        budget("Decoding it in full", decoding, 4000);
        budget("Making its thumbnail", millisecondsOf([&] { decodeImage(picture.bytes, {260, 260}); }), 5000);
    }
}

TEST(PictureCostBench, APhotoOf24MegapixelsCostsAsBefore)
{
    const QImage photo = grainy({6000, 4000});
    for (const char* format : {"jpeg", "webp"}) {
        const QByteArray bytes = encoded(photo, format);
        // One side is a std::string so that the text is compared and not the two pointers.
        const std::string name = std::string("a ") + (format == std::string("jpeg") ? "JPEG" : "WebP") + " of 24 MP";
        budget(("Decoding " + name + " in full").c_str(), millisecondsOf([&] { decodeImage(bytes); }, 3), 1000);
        budget("Making its thumbnail", millisecondsOf([&] { decodeImage(bytes, {260, 260}); }, 3), 500);
        budget("Its check when it is picked", millisecondsOf([&] { requireUsablePicture(bytes); }, 3), 500);
    }
}

TEST(PictureCostBench, APhotoOf50MegapixelsCostsAsBefore)
{
    const QByteArray photo = encoded(grainy({8660, 5774}), "jpeg");
    // 8660 × 5774 at four bytes a pixel is about 191 MiB, which leaves some 9 MiB for all else
    // that the decode needs.
    budget("Memory of the full decode of a photo of 50 MP", addedMemoryOf([&] { decodeImage(photo); }), 200, "MiB");
    budget("Decoding it in full", millisecondsOf([&] { decodeImage(photo); }, 3), 600);
    budget("Making its thumbnail", millisecondsOf([&] { decodeImage(photo, {260, 260}); }, 3), 150);
}

TEST(PictureCostBench, AJpegOfEndlessScansIsRefusedAtOnce)
{
    const Sandbox sandbox;
    // 24 MP whose last scan comes 2,000 times, in 271 KB.
    const QByteArray forged = progressiveJpeg({6000, 4000}, 2000);
    const QString path = sandbox.makeFile(u"svep.jpg"_s, forged);
    // Only an Error is swallowed; an exception of another type still ends the test as a failure.
    // The work is copied into the result, but what it captured by reference must outlive it.
    const auto refused = [](const auto& work) {
        return [work] {
            try {
                work();
            } catch (const Error&) {
            }
        };
    };
    budget("Its thumbnail", millisecondsOf(refused([&] { decodeImage(forged, {260, 260}); })), 50);
    // As a picker checks it, in the background while the user waits, before it is taken in.
    budget("Its check when it is picked", millisecondsOf(refused([&] { requireUsablePicture(readFile(path)); })), 50);
    budget("Its full view", millisecondsOf(refused([&] { decodeImage(forged); })), 50);
}

} // namespace dizur
