#include "platform/images.h"
#include "platform/pickers.h"
#include "support/picture_files.h"
#include "support/sandbox.h"

namespace dizur {
namespace {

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
        if (!qtReads("mng"))
            break;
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

    // Its codes grow to twelve bits and start again, and each pixel comes out as it was coded.
    const QImage gif = decodeImage(gifCoding({80, 60}, 4800));
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (const int pixel : {0, 7, 2046, 2047, 4090, 4091, 4799})
        EXPECT_EQ(gif.pixel(pixel % 80, pixel / 80), colours[gifColourAt(pixel)]) << pixel;
    EXPECT_EQ(errorOf([&] { decodeImage(gifCoding({80, 60}, 4799)); }).message(), missingPixels);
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
