/*
 * Feeds pictures of many formats through each way that the program reads one from outside, and
 * checks that all the ways agree. Small builders make the files, partly with Qt's writers and
 * partly by joining bytes. One test holds files that must be refused, with a bound on memory where
 * allocations are counted; another holds ordinary files that must be taken. The last cuts files at
 * their parts or doubles their sides, decodes them after planting bytes in freed memory, and
 * accepts either a refusal or a picture without those bytes.
 */
#include "platform/clipboard.h"
#include "platform/images.h"
#include "platform/pickers.h"
#include "support/allocation_peak.h"
#include "support/picture_files.h"
#include "support/sandbox.h"
#include "support/webp_files.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QtEndian>

namespace dizur {
namespace {

const QString missingPixels = u"Bilden är inte hel: en del av dess bildpunkter saknas."_s;

QString refusedFormat(const char* format)
{
    return u"Bilder i formatet "_s + QString::fromLatin1(format)
        + u" tas inte emot. Spara bilden som PNG eller JPEG och försök igen."_s;
}

// A quality of -1 leaves the choice to the format's writer. For WebP, 100 means lossless coding
// and 80 lossy.
QByteArray written(const QImage& image, const char* format, int quality = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return buffer.data();
}

/// A picture of four colours in quarters, which freed memory would not show.
QImage quarters(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // None of the four colours has three equal channels, so the planted grey cannot pass for
        // one of them.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2 < size.width() ? 200 : 20, y * 2 < size.height() ? 180 : 40, 90));
    }
    return image;
}

/// A BMP stored from the top, as a bitmap copied on Windows is: its height below 0, its rows in the other order.
QByteArray topDownBmp(const QImage& image)
{
    // Three bytes to a pixel and no palette, which the arithmetic for the rows below relies on.
    const QByteArray upward = written(image.convertToFormat(QImage::Format_RGB888), "bmp");
    // The file header keeps the offset of the pixels at byte 10.
    const qint64 start = qFromLittleEndian<quint32>(upward.constData() + 10);
    // Rows are padded to a multiple of 4 bytes: 41 pixels take 123 bytes and are stored in 124.
    const qint64 row = (image.width() * 3 + 3) / 4 * 4;
    QByteArray downward = upward.first(start);
    // The height is at byte 22, and a negative one says that the top row comes first.
    qToLittleEndian<qint32>(-image.height(), downward.data() + 22);
    // The picture's top row is the last one stored in the upward file, so copying from the last to
    // the first puts the top row first.
    for (int y = image.height() - 1; y >= 0; --y)
        downward.append(upward.sliced(start + y * row, row));
    return downward;
}

/// A GIF of two frames, the second drawn over the first.
QByteArray animatedGif(QSize size)
{
    const QByteArray still = gifCoding(size, size.width() * size.height());
    constexpr qsizetype frame = 13 + 12; // past the screen and its palette of four colours
    // A graphic control block with a delay of 10 hundredths of a second, put before the second
    // frame.
    const QByteArray delay = QByteArray::fromHex("21f904000a000000");
    // The still's last byte ends a GIF. It is taken off both copies and written once at the end,
    // or a reader would stop after the first frame.
    return still.chopped(1) + delay + still.sliced(frame).chopped(1) + ';';
}

/// An animation of two frames that cover its canvas, the second over a part of the first.
QByteArray animatedWebpOf(QSize size, bool alpha)
{
    // The first frame is lossy and the second lossless, so one file takes the reader through both
    // codings. For 40 × 30 the second covers 20 × 15.
    const QByteArray first = frameChunks(stillWebp(size, qRgb(200, 40, 40), false));
    const QByteArray second = frameChunks(stillWebp(size / 2, qRgb(40, 200, 40), true));
    return animatedWebp(size, {{first, {0, 0}, size}, {second, {0, 0}, size / 2}}, alpha);
}

/// A phone's photo: turned by its EXIF block, a thumbnail in another, and its picture coded in scans.
QByteArray phonePhoto(QSize size)
{
    // The tag 0x0112 with the value 6 asks for a quarter turn, so a picture stored as 400 × 300 is
    // upright at 300 × 400. The length 0x0022 is 34: 2 for itself, 6 for the name, 8 for the TIFF
    // header and 18 for a directory of one entry.
    QByteArray turning =
        QByteArray::fromHex("ffe1 0022 457869660000 4d4d002a00000008 0001 011200030000000100060000 00000000");
    // The thumbnail is a complete JPEG with a size and an end of its own, neither of which may be
    // taken for the photo's.
    const QByteArray exif = QByteArray("Exif\0\0", 6) + sampleJpeg({160, 120});
    const QByteArray thumbnail = QByteArray("\xFF\xE1") + char((exif.size() + 2) >> 8) + char(exif.size() + 2) + exif;
    return progressiveJpeg(size).insert(2, turning + thumbnail);
}

// `upright` is the size after any turn that the file asks for, not the one that its frame header
// stores.
struct Taken {
    const char* what;
    QByteArray bytes;
    QSize upright;
};

/// A phone's photo as phones store several pictures in one file: an APP2 segment that indexes them, and a preview that
/// follows the picture's end.
QByteArray withMultiPictureData(QByteArray photo, const QByteArray& preview)
{
    // The length is passed because the text holds zero bytes, at the first of which it would
    // otherwise end. With 40 zeros it makes 52 bytes, stored below as 54 with the length's own
    // two.
    const QByteArray index = QByteArray("MPF\0MM\0\x2A\0\0\0\x08", 12) + QByteArray(40, '\0');
    QByteArray segment = "\xFF\xE2";
    segment += char((index.size() + 2) >> 8);
    segment += char((index.size() + 2) & 0xFF);
    photo.insert(2, segment + index);
    return photo + preview;
}

QList<Taken> ordinaryPictures()
{
    const QImage photo = quarters({40, 30});
    QList<Taken> all = {
        {"a phone's photo, turned, with a thumbnail", phonePhoto({400, 300}), {300, 400}},
        {"a phone's photo with multi-picture data and its preview after the end",
            withMultiPictureData(phonePhoto({400, 300}), written(photo, "jpeg")), {300, 400}},
        {"a progressive JPEG", progressiveJpeg({400, 300}), {400, 300}},
        {"a JPEG", written(photo, "jpeg"), {40, 30}},
        {"a PNG with a colour profile", pngWith(written(photo, "png"), "iCCP", packedChunkData("iCCP", 3000)),
            {40, 30}},
        {"a PNG with transparency", written(photo.convertToFormat(QImage::Format_ARGB32), "png"), {40, 30}},
        {"a grey PNG", written(photo.convertToFormat(QImage::Format_Grayscale8), "png"), {40, 30}},
        {"a GIF", gifCoding({40, 30}, 1200), {40, 30}},
        {"an animated GIF", animatedGif({40, 30}), {40, 30}},
        {"a lossy WebP", written(photo, "webp", 80), {40, 30}},
        {"a lossless WebP", written(photo, "webp", 100), {40, 30}},
        {"an animated WebP", animatedWebpOf({40, 30}, false), {40, 30}},
        {"an animated WebP with alpha", animatedWebpOf({40, 30}, true), {40, 30}},
        {"a BMP from the bottom", written(photo, "bmp"), {40, 30}},
        {"a BMP from the top", topDownBmp(photo), {40, 30}},
        {"a BMP in runs", runCodedBmp(16), {16, 16}},
    };
    // Where Qt has no WebP plugin, written() gives no bytes for these rows, so they are left out.
    all.removeIf([](const Taken& taken) { return !qtReads("webp") && QByteArrayView(taken.what).contains("WebP"); });
    return all;
}

/// Each way by which a picture from outside is read: measured, decoded whole and as a thumbnail, checked as a download
/// and as a pick, picked, and pasted.
struct Path {
    const char* name;
    std::function<void(const QByteArray&)> read;
};

// The pick keeps a reference to the sandbox, so the list must not outlive it.
QList<Path> everyPath(Sandbox& sandbox)
{
    return {
        {"size", [](const QByteArray& bytes) { imageSize(bytes); }},
        {"whole", [](const QByteArray& bytes) { decodeImage(bytes); }},
        {"thumbnail", [](const QByteArray& bytes) { decodeImage(bytes, {64, 64}); }},
        {"download", [](const QByteArray& bytes) { requireWholePicture(bytes); }},
        {"check", [](const QByteArray& bytes) { requireUsablePicture(bytes); }},
        {"pick",
            [&sandbox](const QByteArray& bytes) {
                // The file's name matters: the refusal of a pick repeats it, and the first test
                // compares that text.
                sandbox.pickers.willPick(sandbox.makeFile("bild", bytes));
                await(Pickers::get().pickImage());
            }},
        {"paste",
            [](const QByteArray& bytes) {
                auto* offered = new QMimeData;
                // The type names no real format, so it gives the reader no hint beyond the bytes.
                offered->setData(u"image/x-bild"_s, bytes);
                QGuiApplication::clipboard()->setMimeData(offered);
                const std::optional<QByteArray> png = await(Clipboard::system().readPng());
                // An empty paste becomes an error, so that callers see it as a refusal. Its
                // message differs from those in the table, so a refused file that pastes as
                // nothing still fails there.
                if (!png)
                    throw Error::format(u"Inget klistrades in."_s);
            }},
    };
}

} // namespace

TEST(Images, AFileWhoseReaderWouldMeasureItByRulesOfItsOwnIsRefusedOnEveryPathInLittleMemory)
{
    Sandbox sandbox;
    // The headers claim far more than the files hold: 15000 × 16000 is 240 million pixels, 720 MB
    // at 3 bytes each.
    const struct {
        const char* what;
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {"a BMP of 34 bytes whose header is 16 bytes long", bmpOfShortHeader(), missingPixels},
        {"a GIF of 0 × 0 with a far frame", gifOfFarFrame(), missingPixels},
        {"a GIF whose comment fills a screen larger than its picture", gifOfCommentedScreen(), missingPixels},
        {"an XBM whose sizes have other names", "#define w 15000\n#define h 16000\nstatic char b[] = { 0x00 };\n",
            refusedFormat("XBM")},
        {"a PPM header alone", "P6\n15000 16000\n255\n", refusedFormat("PPM")},
        {"a PBM", "P4\n16 16\n" + QByteArray(32, 0), refusedFormat("PBM")},
        {"a PGM", "P5 # grey\n4 4 255\n" + QByteArray(16, 0), refusedFormat("PGM")},
        {"a TIFF of one pixel with 1,000 tags of 1 MiB", tiffOfManyTags(), refusedFormat("TIFF")},
        {"a TIFF from Motorola", QByteArray("MM\0*", 4) + QByteArray(64, 0), refusedFormat("TIFF")},
        {"a TGA of 2000 × 2000 with 10 bytes of pixels", tgaWith({2000, 2000}, 10), refusedFormat("TGA")},
        {"an XPM", sample({16, 16}, "xpm"), refusedFormat("XPM")},
    };
    for (const auto& test : cases) {
        for (const Path& path : everyPath(sandbox)) {
            Error refusal({});
            // Stays 0 in a build that does not count allocations, where the bound below then holds
            // without measuring anything.
            qint64 peak = 0;
#ifdef DIZUR_COUNTS_ALLOCATIONS
            peak = AllocationPeak::of([&] { refusal = errorOf([&] { path.read(test.bytes); }); });
#else
            refusal = errorOf([&] { path.read(test.bytes); });
#endif
            EXPECT_EQ(refusal.kind(), Error::Kind::Format) << test.what << ", " << path.name;
            // A pick replaces the reason with a message that names the file; the other paths must
            // pass on the reason itself.
            if (QByteArrayView(path.name) != "pick")
                EXPECT_EQ(refusal.message(), test.refusal) << test.what << ", " << path.name;
            else
                EXPECT_EQ(refusal.message(), u"Filen bild kan inte läsas som bild och lades inte till."_s) << test.what;
            // 64 MiB, far below what the largest claimed sizes would take.
            EXPECT_LE(peak, 64 << 20) << test.what << ", " << path.name;
        }
    }
}

TEST(Images, AnOrdinaryPhotoOrScreenshotIsTakenOnEveryPath)
{
    Sandbox sandbox;
    for (const Taken& test : ordinaryPictures()) {
        for (const Path& path : everyPath(sandbox))
            EXPECT_NO_THROW(path.read(test.bytes)) << test.what << ", " << path.name;
        EXPECT_EQ(imageSize(test.bytes), test.upright) << test.what;
        EXPECT_EQ(decodeImage(test.bytes).size(), test.upright) << test.what;
        // Within 12 × 12, a picture of 40 × 30 becomes 12 × 9, and the turned photo of 300 × 400
        // becomes 9 × 12.
        EXPECT_EQ(decodeImage(test.bytes, {12, 12}).size(), test.upright.scaled({12, 12}, Qt::KeepAspectRatio))
            << test.what;
    }
}

namespace {

/// Where a picture's parts start, at which a file that is cut short ends: its segments, chunks or blocks.
QList<qsizetype> partsOf(const QByteArray& bytes)
{
    QList<qsizetype> parts;
    if (bytes.startsWith("\xFF\xD8")) {
        // In a JPEG, 0xFF followed by 0 is coded data and by another 0xFF is fill; followed by
        // anything else it starts a marker, where a cut is made.
        for (qsizetype at = bytes.indexOf('\xFF', 2); at >= 0 && at + 1 < bytes.size();
            at = bytes.indexOf('\xFF', at + 1))
            if (bytes[at + 1] != 0 && bytes[at + 1] != '\xFF')
                parts.append(at);
    } else if (bytes.startsWith("\x89PNG")) {
        // A chunk is its length, type and checksum of 4 bytes each around its data, so 12 bytes
        // more than the length says. It is cut at its start, where its data begins and halfway
        // through the data.
        for (qsizetype at = 8; at + 12 <= bytes.size(); at += 12 + qFromBigEndian<quint32>(bytes.constData() + at))
            parts.append({at, at + 8, at + 8 + qFromBigEndian<quint32>(bytes.constData() + at) / 2});
    } else if (bytes.startsWith("RIFF")) {
        // As for a PNG, but the length is stored low byte first and an odd one is rounded up: 13
        // bytes of data take 14.
        for (qsizetype at = 12; at + 8 <= bytes.size();
            at += 8 + (qFromLittleEndian<quint32>(bytes.constData() + at + 4) + 1) / 2 * 2)
            parts.append({at, at + 8, at + 8 + qFromLittleEndian<quint32>(bytes.constData() + at + 4) / 2});
    } else if (bytes.startsWith("GIF")) {
        // A GIF is cut at every seventh byte from the end of its signature, without following its
        // blocks.
        for (qsizetype at = 6; at < bytes.size(); at += 7)
            parts.append(at);
    } else if (bytes.startsWith("BM")) {
        const qsizetype start = qFromLittleEndian<quint32>(bytes.constData() + 10);
        // After the file header, after the header that follows it, where the pixels start, and
        // halfway through them.
        parts.append({14, 14 + qFromLittleEndian<quint32>(bytes.constData() + 14), start, (start + bytes.size()) / 2});
    }
    // A cut at 0 would leave no bytes, and one at or past the end would cut nothing off.
    parts.removeIf([&bytes](qsizetype at) { return at <= 0 || at >= bytes.size(); });
    return parts;
}

/// The bytes with the sides that their headers name doubled, as a forged file's lie.
QByteArray withDoubledSides(QByteArray bytes)
{
    // Doubles two bytes in place, dropping what overflows 16 bits; the samples' 32 becomes 64.
    const auto doubleBig = [&bytes](qsizetype at) {
        qToBigEndian<quint16>(quint16(qFromBigEndian<quint16>(bytes.constData() + at) * 2), bytes.data() + at);
    };
    const auto doubleLittle = [&bytes](qsizetype at) {
        qToLittleEndian<quint16>(quint16(qFromLittleEndian<quint16>(bytes.constData() + at) * 2), bytes.data() + at);
    };
    if (bytes.startsWith("\xFF\xD8")) {
        // The frame header of a baseline and of a progressive JPEG. The height is 5 bytes past its
        // marker, after the length and the precision, and the width 2 bytes on.
        for (const char* frame : {"\xFF\xC0", "\xFF\xC2"})
            if (const qsizetype at = bytes.indexOf(frame); at > 0) {
                doubleBig(at + 5);
                doubleBig(at + 7);
            }
    } else if (bytes.startsWith("\x89PNG")) {
        doubleBig(18); // the low halves of its sides, whose checksum then fails
        doubleBig(22);
    } else if (bytes.startsWith("RIFF")) {
        doubleLittle(26);
        doubleLittle(28);
    } else if (bytes.startsWith("GIF")) {
        doubleLittle(6);
        doubleLittle(8);
        // The first frame's sides are doubled along with the screen's, so that the frame still
        // fills the screen and the lie is consistent. They are 5 and 7 bytes past the comma that
        // starts the frame.
        const qsizetype frame = bytes.indexOf(',', 13);
        doubleLittle(frame + 5);
        doubleLittle(frame + 7);
    } else if (bytes.startsWith("BM")) {
        // The sides take 4 bytes, of which the low two are doubled. This serves a height below 0
        // as well: -32 ends in FFE0, which becomes FFC0, the end of -64.
        doubleLittle(18);
        doubleLittle(22);
    }
    return bytes;
}

} // namespace

TEST(Images, APictureOfEachFormatThatIsTakenShowsNoMemoryThatItsReaderDidNotWriteHoweverItIsCutOrLies)
{
    const QImage picture = quarters({32, 32});
    const struct {
        const char* what;
        QByteArray bytes;
    } samples[] = {
        {"JPEG", written(picture, "jpeg")},
        {"progressive JPEG", progressiveJpeg({32, 32})},
        {"PNG", written(picture, "png")},
        {"PNG with transparency", written(picture.convertToFormat(QImage::Format_ARGB32), "png")},
        {"PNG of a palette", written(picture.convertToFormat(QImage::Format_Indexed8), "png")},
        {"GIF", gifCoding({32, 32}, 1024)},
        {"animated GIF", animatedGif({32, 32})},
        {"lossy WebP", written(picture, "webp", 80)},
        {"lossless WebP", written(picture, "webp", 100)},
        {"animated WebP", animatedWebpOf({32, 32}, false)},
        {"animated WebP with alpha", animatedWebpOf({32, 32}, true)},
        {"BMP", written(picture, "bmp")},
        {"BMP from the top", topDownBmp(picture)},
        {"BMP of a palette", written(picture.convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"BMP in runs", runCodedBmp(16)},
    };
    for (const auto& sample : samples) {
        if (QByteArrayView(sample.what).contains("WebP") && !qtReads("webp"))
            continue;
        // The untouched file comes first, so the same checks hold for it as for the altered ones.
        QList<std::pair<QString, QByteArray>> mutations = {{u"whole"_s, sample.bytes}};
        for (const qsizetype at : partsOf(sample.bytes))
            mutations.append({u"cut at %1"_s.arg(at), sample.bytes.first(at)});
        mutations.append({u"with its sides doubled"_s, withDoubledSides(sample.bytes)});
        const QByteArray lying = withDoubledSides(sample.bytes);
        // Twice the sides with half the bytes leaves most of the claimed pixels without data.
        mutations.append({u"with its sides doubled, cut in half"_s, lying.first(lying.size() / 2)});
        for (const auto& [what, bytes] : mutations) {
            for (const QSize fit : {QSize(), QSize(16, 16)}) {
                QImage image;
                try {
                    image = decodedAfterPlanting(bytes, fit);
                } catch (const Error&) {
                    // A refusal shows no pixels, so there is nothing to check.
                    continue;
                }
                EXPECT_FALSE(showsPlanted(image)) << sample.what << ", " << what.toStdString() << ", " << fit.width();
                // What is taken must have the size that measuring the same bytes gives, even when
                // the sides in its headers were changed.
                EXPECT_EQ(
                    image.size(), fit.isValid() ? imageSize(bytes).scaled(fit, Qt::KeepAspectRatio) : imageSize(bytes))
                    << sample.what << ", " << what.toStdString();
            }
        }
        // Refusals are passed over above, so this makes sure that each untouched sample does
        // decode. The BMP in runs is built with sides of 16, the others of 32.
        EXPECT_EQ(decodedAfterPlanting(sample.bytes).size(),
            QSize(sample.what == std::string("BMP in runs") ? 16 : 32,
                sample.what == std::string("BMP in runs") ? 16 : 32))
            << sample.what;
    }
}

} // namespace dizur
