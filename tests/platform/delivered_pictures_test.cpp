#include "core/error.h"
#include "platform/delivered_pictures.h"
#include "support/picture_files.h"
#include "support/testing.h"

#include <QtEndian>

namespace dizur {
namespace {

QByteArray box(const char* type, const QByteArray& content)
{
    QByteArray length(4, 0);
    qToBigEndian<quint32>(quint32(8 + content.size()), length.data());
    return length + type + content;
}

/// A HEIF or AVIF as its boxes lay it out: the brands, the description of its pictures, and their data.
QByteArray heifOf(const char* brand)
{
    return box("ftyp", QByteArray(brand) + QByteArray(4, 0) + "mif1") + box("meta", QByteArray(32, 0))
        + box("mdat", QByteArray(64, '\x11'));
}

/// A WBMP of one bit to a pixel, all of them white.
QByteArray wbmpOf(int width, int height)
{
    QByteArray bytes("\0\0", 2);
    bytes.append(char(width)).append(char(height));
    return bytes + QByteArray((width + 7) / 8 * height, '\xff');
}

QString refusalOf(const QByteArray& bytes)
{
    try {
        requireWholeDeliveredPicture(bytes);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

} // namespace

// Each format that is kept as the server delivered it, without being decoded here, is known whole by its structure; cut
// short, in its middle or before its end, it is refused.
TEST(DeliveredPictures, WholeOnesAreKeptAndCutOnesRefused)
{
    const QByteArray png = sample({16, 16}, "png");
    QList<std::pair<const char*, QByteArray>> pictures = {
        {"ico of a png", iconHolding(png)},
        {"cur of a png", iconHolding(png, 2)},
        {"icns", appleIconHolding({png, png})},
        {"mng", mngOf({16, 16})},
        {"pbm", sample({16, 16}, "pbm")},
        {"pgm", sample({16, 16}, "pgm")},
        {"ppm", sample({16, 16}, "ppm")},
        {"plain pbm", "P1\n# drawn by hand\n4 2\n0101\n1 0 1 0\n"},
        {"xbm", sample({16, 16}, "xbm")},
        {"xpm", sample({16, 16}, "xpm")},
        {"tga", tgaWith({16, 16}, 16 * 16 * 3)},
        {"wbmp", wbmpOf(16, 16)},
        {"heif", heifOf("heic")},
        {"avif", heifOf("avif")},
    };
    // As this build's plugins write them: the Windows build leaves out TIFF.
    for (const char* format : {"ico", "tiff"}) {
        if (qtReads(format))
            pictures.append({format, sample({16, 16}, format)});
    }
    for (const auto& [name, bytes] : std::as_const(pictures)) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.isEmpty()); // a format that this build of Qt writes
        EXPECT_EQ(undecodedPicture(bytes), DeliveredPicture::Whole);
        EXPECT_EQ(refusalOf(bytes), QString());
        for (const qsizetype kept : {bytes.size() / 2, bytes.size() * 3 / 4}) {
            SCOPED_TRACE(kept);
            EXPECT_NE(undecodedPicture(bytes.first(kept)), DeliveredPicture::Whole);
            EXPECT_NE(refusalOf(bytes.first(kept)), QString());
        }
    }
}

// A picture that is decoded here is left to the decoder's own checks, and so are bytes that are no picture at all.
TEST(DeliveredPictures, WhatIsDecodedOrNoPictureIsLeftToTheDecoder)
{
    const QByteArray png = sample({16, 16}, "png");
    EXPECT_EQ(undecodedPicture(png), DeliveredPicture::Other);
    EXPECT_EQ(refusalOf(png), QString());
    EXPECT_EQ(refusalOf(sample({16, 16}, "jpeg")), QString());
    EXPECT_EQ(refusalOf(png.chopped(20)), "Bilden kom inte fram hel: dess slut saknas.");
    for (const QByteArray& text :
        {"<!doctype html><title>Logga in</title>"_ba, "P1 är ingen bild"_ba, QByteArray(64, 0)})
        EXPECT_NE(refusalOf(text), QString()) << text.toStdString();
    EXPECT_EQ(refusalOf("<!doctype html><title>Logga in</title>"), "Svaret är ingen bild.");
    // An icon whose picture lies past its end, and one whose directory names none.
    QByteArray pointsPast = iconHolding(png);
    qToLittleEndian<quint32>(quint32(png.size() + 1), pointsPast.data() + 14);
    EXPECT_EQ(undecodedPicture(pointsPast), DeliveredPicture::Cut);
    EXPECT_EQ(undecodedPicture(QByteArray::fromHex("000001000000")), DeliveredPicture::Other);
}

} // namespace dizur
