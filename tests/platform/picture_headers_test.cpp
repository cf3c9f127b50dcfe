/*
 * Feeds hand-made pictures to imageSize, decodeImage, requireWholePicture and requireUsablePicture
 * and checks the refusals by their Swedish text or their kind. Helpers build bytes whose headers,
 * lengths or pixel data disagree, and errorOf turns the thrown Error into a value that can be
 * compared. Several tests ask imageSize as well as decodeImage, to see that a picture is refused
 * already where only its size is wanted. The last test takes such bytes through Pickers, where the
 * message names the file instead of the reason.
 */
#include "platform/images.h"
#include "platform/pickers.h"
#include "support/picture_files.h"
#include "support/sandbox.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace dizur {
namespace {

const QString oversized = u"Bilden är 22000 × 22000 bildpunkter, större än ett foto från en kamera."_s;
const QString missingPixels = u"Bilden är inte hel: en del av dess bildpunkter saknas."_s;
// ICNS has a wording of its own, so the test over all formats below has to treat it apart from
// those whose message ends in the advice to save as PNG or JPEG.
const QString unmeasurableIcns = u"Bilder i formatet ICNS tas inte emot: vad de kostar syns först när de avkodas."_s;
const QString muchMetadata =
    u"Bilden är en PNG med mer text och data vid sidan av bildpunkterna än någon kamera eller något bildprogram skriver."_s;

/// The bytes with the length of the chunk of `type` that comes first set to the most that any length says.
QByteArray withLyingLength(QByteArray png, const char* type)
{
    // A PNG chunk is four bytes of length, four of type, the data and a checksum, so the length
    // starts four bytes before the type. The type must occur in the bytes: indexOf() gives -1 for
    // a missing one, and the position would be -5.
    const qsizetype at = png.indexOf(type) - 4;
    // This is 2,147,483,647 with its high byte first. No byte of it is zero, so the literal needs
    // no length, and replacing four bytes by four leaves all that follows in its place.
    png.replace(at, 4, "\x7F\xFF\xFF\xFF");
    return png;
}

} // namespace

TEST(Images, APictureInsideAnotherIsMeasuredAsABareOne)
{
    // An icon's reader decodes its bitmap or its PNG apart, into memory that no check sees: it is refused before its
    // reader is asked for anything, whatever its directory or its picture says.
    const QByteArray large = blankPng({16000, 15000});
    const QByteArray huge = blankPng({22000, 22000});
    const QByteArray small = samplePng({40, 30});
    // The argument 2 makes a cursor, so the refusal may name CUR as well as ICO. The small PNG and
    // the plain 16 × 16 icon are refused like the large one: the format decides, not the size.
    for (const QByteArray& icon :
        {iconHolding(large), iconHolding(large, 2), iconHolding(small), sample({16, 16}, "ico")})
        for (const QString& refusal :
            {errorOf([&] { imageSize(icon); }).message(), errorOf([&] { decodeImage(icon, {64, 64}); }).message(),
                errorOf([&] { requireWholePicture(icon); }).message()})
            EXPECT_TRUE(refusal.startsWith(u"Bilder i formatet ICO tas inte emot."_s)
                || refusal.startsWith(u"Bilder i formatet CUR tas inte emot."_s))
                << refusal.toStdString();

    // An ICNS tells neither which of its pictures its reader decodes nor how large, whatever its length says: it is
    // refused before its reader is asked for anything.
    QByteArray shortened = appleIconHolding({huge});
    // An ICNS starts with four bytes of type and four of length, high byte first. A length of 8
    // covers that header alone, as if no picture followed. The explicit 4 is needed because the
    // literal begins with a zero byte, where a C string would end.
    shortened.replace(4, 4, QByteArray("\0\0\0\x08", 4));
    for (const QByteArray& icns :
        {appleIconHolding({small}), appleIconHolding({small, huge}), shortened, appleIconHolding({large})}) {
        if (!qtReads("icns"))
            break;
        EXPECT_EQ(errorOf([&] { imageSize(icns); }).message(), unmeasurableIcns);
        EXPECT_EQ(errorOf([&] { decodeImage(icns, {64, 64}); }).message(), unmeasurableIcns);
        EXPECT_EQ(errorOf([&] { requireWholePicture(icns); }).message(), unmeasurableIcns);
        EXPECT_EQ(errorOf([&] { requireUsablePicture(icns); }).message(), unmeasurableIcns);
    }

    // What an MNG allocates shows only as it is decoded, however small its header says it is.
    for (const QSize size : {QSize(64, 48), QSize(15000, 15000)}) {
        if (!qtReads("mng"))
            break;
        // The refusal is the same for 64 × 48, or 3,072 pixels, as for 15000 × 15000, or
        // 225,000,000, so the size in the header plays no part in it.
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
    // An empty size marks a refusal: {} makes a QSize of -1 × -1, for which isEmpty() is true. The
    // second argument of gifCoding is the number of pixels coded, so 40 × 30 is whole at 1200 and
    // half at 600.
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
        {"a whole GIF", gifCoding({40, 30}, 1200), {40, 30}},
        {"a GIF without image data", gifCoding({100, 80}, 0), {}},
        {"a GIF with half of its pixels", gifCoding({40, 30}, 600), {}},
    };
    for (const auto& test : cases) {
        if (test.taken.isEmpty()) {
            // The exact message is asked of decodeImage alone. requireWholePicture needs the right
            // kind and requireUsablePicture just an Error, which leaves both free to word it
            // otherwise.
            EXPECT_EQ(errorOf([&] { decodeImage(test.bytes); }).message(), missingPixels) << test.what;
            EXPECT_EQ(errorOf([&] { requireWholePicture(test.bytes); }).kind(), Error::Kind::Format) << test.what;
            EXPECT_THROW(requireUsablePicture(test.bytes), Error) << test.what;
        } else {
            EXPECT_EQ(decodeImage(test.bytes).size(), test.taken) << test.what;
            EXPECT_NO_THROW(requireUsablePicture(test.bytes)) << test.what;
        }
    }
    EXPECT_EQ(errorOf([&] { requireWholePicture(bmp.first(bmp.size() / 2)); }).message(), missingPixels);

    // Its codes grow to twelve bits and start again, and each pixel comes out as it was coded.
    const QImage gif = decodeImage(gifCoding({80, 60}, 4800));
    // The order must match the palette that gifCoding writes, as gifColourAt() gives an index into
    // this array.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // Pixels are counted row by row in a width of 80: pixel 2047 is at x 47 in row 25, and 4799,
    // the last one, at x 79 in row 59.
    for (const int pixel : {0, 7, 2046, 2047, 4090, 4091, 4799})
        EXPECT_EQ(gif.pixel(pixel % 80, pixel / 80), colours[gifColourAt(pixel)]) << pixel;
    // One pixel short of 80 × 60 = 4800 is enough for a refusal.
    EXPECT_EQ(errorOf([&] { decodeImage(gifCoding({80, 60}, 4799)); }).message(), missingPixels);
}

TEST(Images, WhatAPngHoldsBesidesItsPixelsIsBoundedWhereverItStands)
{
    const QByteArray png = samplePng({16, 16});
    const QByteArray text = packedChunkData("zTXt", 7'900'000); // of 7.7 KB
    // A hundred of these are some 770 KB in the file and 790 MB unpacked, so the size of the file
    // says little about what reading it costs.
    const QByteArray texts = pngWith(png, "zTXt", text, 100);
    QByteArray stray = texts;
    // 33 is the signature of 8 bytes plus the header chunk of 25: 4 of length, 4 of type, 13 of
    // data and 4 of checksum. Each later chunk then stands one byte further on than the lengths
    // say.
    stray.insert(33, '\0'); // before the first text
    // What must still be taken: 3,000,000 bytes of profile, 200,000 of text that may be packed and
    // 20 of plain text. The 20 counts the zero byte between key and value, where the literal would
    // otherwise end.
    const QByteArray photo = pngWith(
        pngWith(pngWith(png, "iCCP", packedChunkData("iCCP", 3'000'000)), "iTXt", packedChunkData("iTXt", 200'000)),
        "tEXt", QByteArray("Software\0Bildprogram", 20));
    // The bound holds for one large chunk, a few middling ones and very many small ones alike:
    // three texts of 7.9 MB make 23.7 MB and are refused. Image data does not count, so 17 MB in
    // an fdAT chunk is taken where 17 MB of plain text is not.
    const struct {
        const char* what;
        QByteArray bytes;
        bool taken;
    } cases[] = {
        {"100 packed texts of 7.9 MB each", texts, false},
        {"1,000 of them", pngWith(png, "zTXt", text, 1000), false},
        {"three after the pixels", pngWith(png, "zTXt", text, 3, true), false},
        {"three texts that may be packed", pngWith(png, "iTXt", packedChunkData("iTXt", 7'900'000), 3), false},
        {"a colour profile of 20 MB", pngWith(png, "iCCP", packedChunkData("iCCP", 20'000'000)), false},
        {"17 MB of plain text", pngWith(png, "tEXt", "Comment" + QByteArray(1, 0) + QByteArray(17'000'000, 'a')),
            false},
        {"20,000 small packed texts", pngWith(png, "zTXt", packedChunkData("zTXt", 10), 20'000), false},
        {"packed texts, the first of which says it runs to the end", withLyingLength(texts, "zTXt"), false},
        {"packed texts after a stray byte", stray, false},
        {"a photo's colour profile and texts", photo, true},
        {"an animation's other frames, of 17 MB", pngWith(png, "fdAT", QByteArray(17'000'000, 0), 1, true), true},
    };
    for (const auto& test : cases) {
        if (test.taken) {
            EXPECT_EQ(decodeImage(test.bytes).size(), QSize(16, 16)) << test.what;
            EXPECT_NO_THROW(requireUsablePicture(test.bytes)) << test.what;
            continue;
        }
        EXPECT_EQ(errorOf([&] { imageSize(test.bytes); }).message(), muchMetadata) << test.what;
        EXPECT_EQ(errorOf([&] { decodeImage(test.bytes, {64, 64}); }).message(), muchMetadata) << test.what;
        // Chunks that are not framed as their lengths say may hide the pixels from the check of a whole picture first.
        for (const auto& check : {requireWholePicture, requireUsablePicture}) {
            const QString refusal = errorOf([&] { check(test.bytes); }).message();
            EXPECT_TRUE(refusal == muchMetadata || refusal == missingPixels)
                << test.what << ": " << refusal.toStdString();
        }
    }
}

TEST(Images, ABmpStoredFromTheTopIsMeasuredAndDecodedAsOneStoredFromTheBottom)
{
    // Its header gives the height below 0, as a bitmap copied to the clipboard on Windows does.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // Only the top row differs, so a picture decoded upside down would show this colour in row 29
    // instead of row 0.
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, 0, qRgb(200, 100, 50));
    QByteArray upward;
    QBuffer buffer(&upward);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "bmp"));
    // Byte 10 of a BMP holds the offset of its pixels. A row here is 40 × 3 = 120 bytes, a
    // multiple of 4, so no padding follows it; a width that needs padding would have to count it
    // in `row`.
    const qint64 start = qFromLittleEndian<quint32>(upward.constData() + 10);
    const qint64 row = picture.width() * 3;
    QByteArray downward = upward.first(start);
    // The height stands at byte 22 as a signed number, and -30 says that the top row comes first.
    qToLittleEndian<qint32>(-picture.height(), downward.data() + 22);
    // The written file begins with the bottom row, so its row 29, at start + 3480, is the top of
    // the picture and is appended first.
    for (int y = picture.height() - 1; y >= 0; --y)
        downward.append(upward.sliced(start + y * row, row));
    // The 3 bytes a pixel used above hold only for 24 bits, the depth given at byte 28.
    ASSERT_EQ(qFromLittleEndian<quint16>(upward.constData() + 28), 24);
    EXPECT_EQ(imageSize(downward), picture.size());
    EXPECT_NO_THROW(requireWholePicture(downward));
    const QImage decoded = decodeImage(downward);
    // Ends the test at a wrong size, as the positions read below must lie within the picture.
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_EQ(decoded.pixel(0, 0) & RGB_MASK, qRgb(200, 100, 50) & RGB_MASK);
    EXPECT_EQ(decoded.pixel(0, 29) & RGB_MASK, qRgb(10, 20, 30) & RGB_MASK);
}

TEST(Images, APictureIsTakenInTheFormatsOfPhotosAndScreenshotsAloneAndAnyOtherIsRefusedByName)
{
    const QByteArrayList taken = {"jpeg", "jpg", "png", "webp", "bmp"};
    // The list follows the plugins installed, so a format that Qt can write here is covered
    // without being named: it is either in `taken` or has to be refused.
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QByteArray picture = sample({40, 30}, format.constData());
        if (taken.contains(format)) {
            EXPECT_EQ(imageSize(picture), QSize(40, 30)) << format.constData();
            // 40 × 30 within 20 × 20 is bound by its width and becomes 20 × 15, with its
            // proportions kept.
            EXPECT_EQ(decodeImage(picture, {20, 20}).size(), QSize(20, 15)) << format.constData();
            EXPECT_NO_THROW(requireUsablePicture(picture)) << format.constData();
            continue;
        }
        if (format == "icns") {
            EXPECT_EQ(errorOf([&] { decodeImage(picture); }).message(), unmeasurableIcns);
            continue;
        }
        // Written as a cursor, a picture reads as the icon that it is to look at.
        const QByteArray name = format == "cur" ? "ICO" : format == "tif" ? "TIFF" : format.toUpper();
        // Three lambdas have three types; std::function gives them the common one that the list
        // needs.
        for (const auto& path : {std::function([&] { imageSize(picture); }),
                 std::function([&] { decodeImage(picture); }), std::function([&] { requireWholePicture(picture); })})
            EXPECT_EQ(errorOf(path).message(),
                u"Bilder i formatet "_s + QString::fromLatin1(name)
                    + u" tas inte emot. Spara bilden som PNG eller JPEG och försök igen."_s)
                << format.constData();
    }
}

TEST(Pickers, APictureInsideAnotherOrWithoutItsPixelsIsRefusedByNameWhereItIsChosen)
{
    Sandbox sandbox;
    const QByteArray bmp = sample({256, 256}, "bmp");
    // An empty refusal marks a file that is taken and comes back as its path. The refused ones
    // share one sentence, whatever reason decodeImage would give for them.
    const struct {
        const char* name;
        QByteArray content;
        QString refusal;
    } cases[] = {
        {"ikon.ico", iconHolding(samplePng({40, 30})),
            u"Filen ikon.ico kan inte läsas som bild och lades inte till."_s},
        {"bild.mng", mngOf({15000, 15000}), u"Filen bild.mng kan inte läsas som bild och lades inte till."_s},
        {"kort.bmp", bmp.first(bmp.size() / 100), u"Filen kort.bmp kan inte läsas som bild och lades inte till."_s},
        {"tom.gif", gifCoding({100, 80}, 0), u"Filen tom.gif kan inte läsas som bild och lades inte till."_s},
        {"ikon.icns", appleIconHolding({samplePng({40, 30})}),
            u"Filen ikon.icns kan inte läsas som bild och lades inte till."_s},
        {"text.png", pngWith(samplePng({16, 16}), "zTXt", packedChunkData("zTXt", 7'900'000), 100),
            u"Filen text.png kan inte läsas som bild och lades inte till."_s},
        {"hel.bmp", bmp, {}},
        {"hel.gif", gifCoding({40, 30}, 1200), {}},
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
