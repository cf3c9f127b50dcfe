#include "platform/images.h"
#include "support/picture_files.h"
#include "support/sandbox.h"

#include <QBuffer>
#include <QImageWriter>

namespace dizur {
namespace {

const QString missingPixels = u"Bilden är inte hel: en del av dess bildpunkter saknas."_s;
constexpr QSize small(32, 32); // decoded within the 4 KB that the address sanitizer fills with the planted byte
const QRgb magenta = qRgb(255, 0, 255); // where greyBmp()'s pixels hold the planted byte

QImage filled(QImage::Format format, uint pixel)
{
    QImage image(small, format);
    image.fill(pixel);
    return image;
}

/// The pixels of each row of `image` change colour at most `changes` times; freed memory would change them often.
bool changesAtMost(const QImage& image, int changes)
{
    for (int y = 0; y < image.height(); ++y) {
        int changed = 0;
        for (int x = 1; x < image.width(); ++x)
            changed += image.pixel(x, y) != image.pixel(x - 1, y);
        if (changed > changes)
            return false;
    }
    return true;
}

bool shows(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
        }
    }
    return false;
}

QByteArray written(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

/// A picture in each format that Qt reads here, as its writer or a camera would write it: of one colour in each row,
/// unless it is coded with loss or in stripes.
struct Sample {
    const char* format;
    QByteArray bytes;
    bool striped = false;
};

QList<Sample> samples()
{
    const QImage mono = filled(QImage::Format_Mono, 0);
    const QImage grey = filled(QImage::Format_Grayscale8, 0x40);
    QList<Sample> all = {
        {"bmp", sample(small, "bmp")},
        {"bmp", written(mono, "bmp")},
        {"bmp", written(filled(QImage::Format_RGB32, qRgb(0, 128, 0)).convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"png", samplePng(small)},
        {"png", written(grey, "png")},
        {"png", written(mono, "png")},
        {"jpeg", sampleJpeg(small), true},
        {"gif", gifCoding(small, small.width() * small.height()), true},
        {"pbm", written(mono, "pbm")},
        {"pgm", written(grey, "pgm")},
        {"ppm", sample(small, "ppm")},
        {"xbm", written(mono, "xbm")},
        {"xpm", sample(small, "xpm")},
        {"tga", tgaWith(small, small.width() * small.height() * 3)},
        {"tiff", sample(small, "tiff")},
        {"webp", sample(small, "webp"), true},
        {"wbmp", written(mono, "wbmp")},
        {"ico", sample(small, "ico")},
        {"cur", iconHolding(samplePng(small), 2)},
        {"icns", sample(small, "icns")},
    };
    all.removeIf([](const Sample& sample) { return !qtReads(sample.format); });
    return all;
}

/// The sample with a comment where its format allows one, before its lines of sizes or after its first header: empty
/// where the format has none. That of a text holds as many numbers as the picture has bytes, which no reader takes for
/// pixels.
QByteArray withComment(const Sample& sample)
{
    const QByteArray& bytes = sample.bytes;
    const QByteArrayView format(sample.format);
    if (format == "xbm" || format == "xpm") {
        const QByteArray numbers =
            QByteArray("0x40, 0x40, 0x40, 0x40,\n").repeated(small.width() * small.height() / 32);
        return QByteArray(bytes).insert(format == "xbm" ? 0 : bytes.indexOf('\n') + 1, "/* " + numbers + "*/\n");
    }
    if (format == "pbm" || format == "pgm" || format == "ppm")
        return QByteArray(bytes).insert(bytes.indexOf('\n') + 1, "# 32 32 255\n");
    if (format == "jpeg")
        return QByteArray(bytes).insert(2, QByteArray::fromHex("fffe0007") + "32x32");
    if (format == "png") {
        QByteArray text;
        appendChunk(text, "tEXt",
            QByteArray("Comment\0"
                       "32 x 32",
                15));
        return QByteArray(bytes).insert(8 + 25, text);
    }
    if (format == "gif")
        return QByteArray(bytes).insert(13 + 12, QByteArray::fromHex("21fe05") + "32x32" + QByteArray(1, 0));
    return {};
}

} // namespace

TEST(Images, APictureShowsBlackWhereItsBytesWriteNothingAndNeverTheMemoryBefore)
{
    // Runs of 8 bits that end early, at the end mark, in line ends or in moves: what they skip is the first colour.
    const struct {
        const char* what;
        QByteArray runs;
    } early[] = {
        {"the end mark alone", QByteArray("\x00\x01", 2) + QByteArray(8, 0)},
        {"line ends", QByteArray::fromHex("0000 0000 0000 0000 0000 0001")},
        {"moves", QByteArray::fromHex("0002 0505 0002 0505 0210 0001")},
        {"runs and all three", QByteArray::fromHex("0510 0000 0002 0304 0310 0001")},
    };
    for (const auto& test : early) {
        const QByteArray bmp = greyBmp(small, test.runs);
        EXPECT_NO_THROW(requireUsablePicture(bmp)) << test.what;
        const QImage image = decodedAfterPlanting(bmp);
        ASSERT_EQ(image.size(), small) << test.what;
        EXPECT_FALSE(shows(image, magenta)) << test.what;
        EXPECT_TRUE(shows(image, qRgb(0, 0, 0))) << test.what;
    }

    // Each format that Qt reads, cut, with a stray byte, or with a byte of its headers changed, as a length that lies:
    // a picture that is taken shows no byte that its reader did not write.
    for (const Sample& sample : samples()) {
        QList<std::pair<QString, QByteArray>> mutations;
        for (const int percent : {25, 50, 75, 99})
            mutations.append({u"cut to %1 %"_s.arg(percent), sample.bytes.first(sample.bytes.size() * percent / 100)});
        mutations.append({u"cut by a byte"_s, sample.bytes.chopped(1)});
        for (const qsizetype at : {sample.bytes.size() / 3, sample.bytes.size() / 2})
            mutations.append({u"a stray byte at %1"_s.arg(at), QByteArray(sample.bytes).insert(at, '\0')});
        if (const QByteArray commented = withComment(sample); !commented.isEmpty()) {
            mutations.append({u"a comment"_s, commented});
            mutations.append({u"a comment, cut to 75 %"_s, commented.first(commented.size() * 3 / 4)});
        }
        const qsizetype rowsChanged = mutations.size();
        for (qsizetype at = 0; at < std::min<qsizetype>(sample.bytes.size(), 64); ++at) {
            for (const char value : {'\x00', '\x01', '\xFF'}) {
                QByteArray changed = sample.bytes;
                changed[at] = value;
                mutations.append({u"byte %1 made %2"_s.arg(at).arg(quint8(value)), changed});
            }
        }
        for (qsizetype mutation = 0; mutation < mutations.size(); ++mutation) {
            const auto& [what, bytes] = mutations[mutation];
            QImage image;
            try {
                image = decodedAfterPlanting(bytes);
            } catch (const Error&) {
                continue;
            }
            EXPECT_FALSE(showsPlanted(image)) << sample.format << ", " << what.toStdString();
            // A row of one colour that is cut or shifted by a byte changes once or twice, and freed memory more often.
            if (!sample.striped && mutation < rowsChanged)
                EXPECT_TRUE(changesAtMost(image, 2)) << sample.format << ", " << what.toStdString();
        }
    }

    // A format that is not taken, such as one whose reader decodes into memory of its own, where nothing can see what
    // it leaves unwritten, is refused whole, before its reader is asked.
    for (const Sample& sample : samples())
        if (!QByteArrayList{"bmp", "png", "jpeg", "gif", "webp"}.contains(sample.format))
            EXPECT_THROW(decodedAfterPlanting(sample.bytes), Error) << sample.format;
}

TEST(Images, APictureOfMorePixelsThanItsBytesCanHoldIsRefusedBeforeItIsDecoded)
{
    const QByteArray rows(small.width() * small.height(), '\x10');
    QByteArray pngWithoutPixels = QByteArray("\x89PNG\r\n\x1A\n").append(samplePng(small).sliced(8, 25));
    appendChunk(pngWithoutPixels, "IEND", {});
    const struct {
        const char* what;
        QByteArray bytes;
        bool taken = false;
    } cases[] = {
        // Runs of 8 bits give at most 255 pixels for each two bytes, whatever their order.
        {"a BMP of 2000 × 2000 in runs, with the end mark alone", greyBmp({2000, 2000}, QByteArray("\x00\x01", 2))},
        {"a BMP of 2000 × 2000 in runs, with line ends alone",
            greyBmp({2000, 2000}, QByteArray(998, 0) + QByteArray("\x00\x01", 2))},
        {"a BMP of 2000 × 2000 in runs, with moves alone",
            greyBmp({2000, 2000}, QByteArray::fromHex("0002ffff").repeated(250) + QByteArray("\x00\x01", 2))},
        {"a BMP of 16000 × 15000 in runs, with the end mark alone", greyBmp({16000, 15000}, QByteArray("\x00\x01", 2))},
        {"a BMP of 32 × 32 in a run each",
            greyBmp(small, QByteArray::fromHex("2010 0000").repeated(32) + QByteArray("\x00\x01", 2)), true},
        // The pixels of a picture start past its headers and palette.
        {"a BMP whose rows start in its palette", greyBmp(small, rows, true, -1024)},
        {"a BMP whose rows start in its last colour", greyBmp(small, rows, true, -4)},
        {"a BMP whose rows start in its header", greyBmp(small, rows, true, -1040)},
        {"a BMP whose rows start past its palette", greyBmp(small, rows, true), true},
        {"a GIF of 41 bytes whose screen is 16000 × 15000", gifCoding({1, 1}, 1, {16000, 15000})},
        {"a GIF whose screen is larger than its codes can fill", gifCoding({1, 1}, 1, {1000, 1000})},
        {"a GIF whose picture is smaller than its screen", gifCoding({20, 20}, 400, {32, 32}), true},
    };
    for (const auto& test : cases) {
        if (test.taken) {
            EXPECT_NO_THROW(requireWholePicture(test.bytes)) << test.what;
            EXPECT_NO_THROW(requireUsablePicture(test.bytes)) << test.what;
            continue;
        }
        EXPECT_EQ(errorOf([&] { requireWholePicture(test.bytes); }).message(), missingPixels) << test.what;
        EXPECT_EQ(errorOf([&] { requireUsablePicture(test.bytes); }).message(), missingPixels) << test.what;
        EXPECT_EQ(errorOf([&] { imageSize(test.bytes); }).message(), missingPixels) << test.what;
    }

    // A PNG's pixels come in its chunks of image data, found by their lengths; its header and end alone are no picture.
    EXPECT_EQ(errorOf([&] { requireWholePicture(pngWithoutPixels); }).message(), missingPixels);
    EXPECT_NO_THROW(requireWholePicture(samplePng(small)));
}

} // namespace dizur
