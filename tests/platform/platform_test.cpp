/*
 * Drives the platform services, from preferences, dialogs and disk space to pictures, processes,
 * name lookups and video, through a Sandbox or through their system() instances. Calls that finish
 * later give a result that await() resolves or errorOf() turns into its Error, while waitUntil()
 * serves where only a state can be watched. The picture tests build their bytes in memory, patch
 * headers by hand and check both what decodeImage returns and what it refuses, in part once more
 * through Pickers, where the message names the file. The tests of processes, lookups, playback and
 * keyring are left out on Windows.
 */
#include "platform/clipboard.h"
#include "platform/images.h"
#include "platform/network.h"
#include "platform/video.h"
#include "support/allocation_peak.h"
#include "support/picture_files.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QtEndian>

namespace dizur {
namespace {

/// About 50 megapixels, as the largest photos that most cameras take.
constexpr QSize fiftyMegapixels(8660, 5774);

QByteArray cut(const QByteArray& bytes, int percent)
{
    // The product is taken before the division, which rounds down: 50 % of 1,001 bytes is 500. The
    // percentage must lie from 0 to 100, as first() must not be asked for more than there is.
    return bytes.first(bytes.size() * percent / 100);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A format that cannot be written ends the test here with its name, rather than passing on
    // empty bytes that a later check would refuse for another reason.
    if (!QImageWriter(&buffer, format).write(image))
        throw std::runtime_error(format);
    return buffer.data();
}

TEST(Preferences, KeepTheirTypes)
{
    const Sandbox sandbox;
    Preferences& preferences = sandbox.preferences;
    // Each value is readable only as the type it was stored with: the text "12" gives no number,
    // and a flag that is false still counts as present.
    preferences.setAll(R"({"text": "12", "number": 12, "flag": false, "list": ["a"], "gone": 1})"_json);
    preferences.remove("gone");
    EXPECT_EQ(preferences.getString("text"), "12");
    EXPECT_EQ(preferences.getInt("text"), std::nullopt);
    EXPECT_EQ(preferences.getInt("number"), 12);
    EXPECT_EQ(preferences.getBool("flag"), false);
    EXPECT_EQ(preferences.getStringList("list"), QStringList{"a"});
    EXPECT_FALSE(preferences.contains("gone"));
}

TEST(Preferences, FailuresAreReportedAndLoseNothing)
{
    const Sandbox sandbox;
    sandbox.preferences.set("key", 1);
    {
        // The block limits `full` to this one write. The value read after it must still be 1, so a
        // failed write may change neither the file nor what is remembered of it.
        const FullDisk full;
        EXPECT_THROW(sandbox.preferences.set("key", 2), Error);
    }
    EXPECT_EQ(sandbox.preferences.getInt("key"), 1);

    // JSON that breaks off is reported by reading and by writing alike. Setting a key must leave
    // the bytes as they are, since starting afresh would lose whatever the damaged file still
    // holds.
    writeFile(sandbox.preferences.path(), "{\"key\": ");
    EXPECT_THROW(sandbox.preferences.getInt("key"), Error);
    EXPECT_THROW(sandbox.preferences.set("key", 3), Error);
    EXPECT_EQ(readFile(sandbox.preferences.path()), "{\"key\": ");
}

TEST(Opener, OpensOnlyWebLinksAndFilesThatExist)
{
    Sandbox sandbox;
    // These are refused for a scheme other than the web's, for having no scheme, for having no
    // host, or for being empty.
    for (const char* link : {"file:///etc/passwd", "ms-msdt:/id", "javascript:x", "example.org", "https://", ""})
        EXPECT_THROW(sandbox.opener.openLink(link), Error) << link;
    EXPECT_THROW(sandbox.opener.openFile(sandbox.path("missing.pdf")), Error);

    // Blanks around the link are dropped and its scheme is put in lower case, while path and query
    // stay as they were.
    sandbox.opener.openLink(" HTTPS://example.org/a?b=1 ");
    // The name holds a blank and a '#', which would begin a fragment if the path were read as a
    // link; it must arrive whole.
    sandbox.opener.openFile(sandbox.makeFile("a #1.pdf", "%PDF-"));
    EXPECT_EQ(sandbox.opener.links, QStringList{"https://example.org/a?b=1"});
    EXPECT_EQ(sandbox.opener.files, QStringList{sandbox.path("a #1.pdf")});

    // The file exists here, so the error comes from the opening itself.
    sandbox.opener.succeeds = false;
    EXPECT_THROW(sandbox.opener.openFile(sandbox.path("a #1.pdf")), Error);
}

TEST(Pickers, TheDialogIsAwaitedAndSavesOnlyWhenAccepted)
{
    const Sandbox sandbox;
    const auto shownDialog = [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); };
    // Rejecting must come first: the file saved by accepting would still be there when the
    // rejected round checks that none exists.
    for (const bool accept : {false, true}) {
        auto saving = Pickers::system().saveFile("Spara", "lista.txt", "innehåll");
        // The dialog appears only once events are handled, so the lambda gives null at first. It
        // has to be answered before `saving` is awaited, as nothing else would close it.
        waitUntil(shownDialog);
        accept ? shownDialog()->accept() : shownDialog()->reject();
        EXPECT_EQ(await(std::move(saving)).has_value(), accept);
        EXPECT_EQ(fileExists(joinPath(sandbox.folders.documents(), "lista.txt")), accept);
    }
    // Objects given to deleteLater() go only when their event is delivered; this delivers those
    // events now, for every receiver, while the sandbox still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Pickers, AFileThatCannotBeUsedIsRefusedByNameWhereItIsChosen)
{
    Sandbox sandbox;
    const QStringList any, zip{u"zip"_s}, pdf{u"pdf"_s}, lists{u"txt"_s, u"csv"_s};
    // Content without a value means that the file is never made, and an empty array that it is
    // made empty; the two are refused in different words. With no extensions listed any content
    // but an empty one is taken, while "zip" and "pdf" also ask for the first bytes of their
    // format. "PK\x05\x06" is how a ZIP without entries begins, and it is taken.
    const struct {
        const char* name;
        std::optional<QByteArray> content;
        QStringList extensions;
        QString refusal;
    } cases[] = {
        {"krok.stl", QByteArray(), any, u"Filen krok.stl är tom och användes inte."_s},
        {"borta.stl", std::nullopt, any, u"Filen borta.stl kan inte öppnas och användes inte."_s},
        {"lista.csv", QByteArray(), lists, u"Filen lista.csv är tom och användes inte."_s},
        {"paket.zip", QByteArray("%PDF-1.7"), zip, u"Filen paket.zip är ingen ZIP-fil och användes inte."_s},
        {"blad.pdf", QByteArray("PK\x03\x04"), pdf, u"Filen blad.pdf är ingen PDF-fil och användes inte."_s},
        {"paket.zip", QByteArray("PK\x05\x06"), zip, {}},
        {"blad.pdf", QByteArray("%PDF-1.4\n"), pdf, {}},
        {"krok.stl", QByteArray("solid krok"), any, {}},
        {"lista.csv", QByteArray("1,NE555"), lists, {}},
    };
    for (const auto& test : cases) {
        const QString path = test.content ? sandbox.makeFile(test.name, *test.content) : sandbox.path(test.name);
        sandbox.pickers.willPick(path);
        if (test.refusal.isEmpty())
            EXPECT_EQ(await(Pickers::get().pickFile({}, test.extensions)), path);
        else
            EXPECT_EQ(errorOf(Pickers::get().pickFile({}, test.extensions)).text(), test.refusal);
        // Names such as paket.zip come back in later cases, so each starts without the file of the
        // one before.
        tryRemove(path);
    }
}

TEST(Pickers, APictureThatIsCutOrLargerThanACamerasIsRefusedByNameWhereItIsChosen)
{
    Sandbox sandbox;
    const QByteArray photo = sampleJpeg({1600, 1200});
    // 8660 × 5774 is 50,002,840 pixels and must be taken; the 22000 × 22000 refused below is
    // 484,000,000.
    const QByteArray large = sampleJpeg(fiftyMegapixels);
    const QString unreadable = u"Filen foto.jpg kan inte läsas som bild och lades inte till."_s;
    // Each case is saved as foto.jpg, the PNG too, and that one is still measured and refused for
    // its size, so the contents decide and not the extension. 64 bytes after the end of a photo do
    // no harm, but losing its last hundredth does.
    const struct {
        QByteArray content;
        QString refusal;
    } cases[] = {
        {photo, {}},
        {photo + QByteArray(64, 'x'), {}},
        {large, {}},
        {cut(photo, 10), unreadable},
        {cut(photo, 50), unreadable},
        {cut(photo, 90), unreadable},
        {cut(photo, 99), unreadable},
        {cut(large, 50), unreadable},
        {blankPng({22000, 22000}),
            u"Filen foto.jpg är 22000 × 22000 bildpunkter, större än ett foto från en kamera, och lades inte till."_s},
    };
    for (const auto& test : cases) {
        const QString path = sandbox.makeFile("foto.jpg", test.content);
        sandbox.pickers.willPick(path);
        if (test.refusal.isEmpty())
            EXPECT_EQ(await(Pickers::get().pickImage()), path);
        else
            EXPECT_EQ(errorOf(Pickers::get().pickImage()).message(), test.refusal);
    }

    const QByteArray huge = blankPng({22000, 22000});
    const QStringList four{sandbox.makeFile("a.png", huge), sandbox.makeFile("b.jpg", cut(photo, 50)),
        sandbox.makeFile("c.jpg", photo), sandbox.makeFile("d.png", huge)};
    sandbox.pickers.willPickAll(four);
    // Those picked together that can be used are kept in their places.
    PickedPictures picked = await(Pickers::get().pickImages());
    // The result has one entry for each file picked, in the order picked, and a refused file
    // leaves an empty one. The single refusal groups the files by reason, with the unreadable ones
    // first.
    EXPECT_EQ(picked.paths, (QList<std::optional<QString>>{std::nullopt, std::nullopt, four[2], std::nullopt}));
    // value_or() lets a missing refusal fail as a wrong text instead of throwing.
    EXPECT_EQ(picked.refusal.value_or(Error({})).message(),
        u"Filen b.jpg kan inte läsas som bild och lades inte till. Filerna a.png, d.png är större än foton från en kamera och lades inte till."_s);

    sandbox.pickers.willPickAll(four.mid(1));
    // The limit counts files picked, not files taken: b.jpg uses up one of the two places although
    // it is refused. d.png comes third and appears neither in the paths nor in the refusal.
    picked = await(Pickers::get().pickImages(2));
    EXPECT_EQ(picked.paths, (QList<std::optional<QString>>{std::nullopt, four[2]}));
    EXPECT_EQ(
        picked.refusal.value_or(Error({})).message(), u"Filen b.jpg kan inte läsas som bild och lades inte till."_s);
}

TEST(DiskSpace, AMissingFolderIsMeasuredAtItsNearestParent)
{
    const Sandbox sandbox;
    EXPECT_GT(DiskSpace::system().freeBytes(sandbox.path("not/yet/made")), 0);
}

TEST(Images, APhotoIsTurnedUprightAndOnlyScaledDown)
{
    // An EXIF segment whose only entry, tag 0x0112, gives orientation 6, a quarter turn. Its
    // length 0x22 = 34 counts itself: 2 + 6 for the name + 8 for the TIFF header + 2 for the count
    // + 12 for the entry + 4 for the end.
    const QByteArray turnRight =
        QByteArray::fromHex("ffe1 0022 457869660000 4d4d002a00000008 0001 011200030000000100060000 00000000");
    // Position 2 is just after the start marker, which must remain the first two bytes of a JPEG.
    const QByteArray photo = sampleJpeg({400, 200}).insert(2, turnRight);
    EXPECT_EQ(imageSize(photo), QSize(200, 400));
    EXPECT_EQ(decodeImage(photo).size(), QSize(200, 400));
    // The box applies to the picture once turned: 200 × 400 within 100 × 100 becomes 50 × 100. A
    // side of 0 sets no bound, so {100, 0} is bound by its width alone.
    EXPECT_EQ(decodeImage(photo, {100, 100}).size(), QSize(50, 100));
    EXPECT_EQ(decodeImage(photo, {100, 0}).size(), QSize(100, 200));
    EXPECT_EQ(decodeImage(photo, {900, 900}).size(), QSize(200, 400));
    // Scaled by a tenth, a height of 1 would come to 0; it is kept at 1, as a picture without rows
    // would be empty.
    EXPECT_EQ(decodeImage(samplePng({400, 1}), {40, 40}).size(), QSize(40, 1));
    EXPECT_EQ(errorOf([] { decodeImage("no picture"); }).kind(), Error::Kind::Format);
    EXPECT_THROW(imageSize({}), Error);
}

TEST(Images, APictureLargerThanACamerasIsRefusedBeforeItIsDecoded)
{
    EXPECT_EQ(decodeImage(blankPng({300, 200})).pixel(150, 100), qRgba(0, 0, 0, 0));
    const QByteArray huge = blankPng({22000, 22000});
    // 484,000,000 pixels fit in less than 2 MB of file, so a limit on the size of the file would
    // not catch them.
    EXPECT_LT(huge.size(), 2'000'000);
    const QString refusal = u"Bilden är 22000 × 22000 bildpunkter, större än ett foto från en kamera."_s;
    EXPECT_EQ(errorOf([&] { imageSize(huge); }).message(), refusal);
    EXPECT_EQ(errorOf([&] { decodeImage(huge, {64, 64}); }).message(), refusal);
    EXPECT_EQ(errorOf([&] { decodeImage(huge); }).kind(), Error::Kind::Format);

    // A JPEG whose frame header claims the size, as the largest sensor sold, in a phone, takes it, and more: with
    // bytes enough to hold a bit for each of its blocks, as a photo's video after its end does.
    const auto claiming = [](QSize size) {
        QByteArray photo = sampleJpeg();
        // After the marker FF C0 come two bytes of length and one of precision, so the height is
        // at 5 and the width at 7, high byte first. This relies on sampleJpeg() writing a baseline
        // frame, which is what FF C0 marks.
        const qsizetype frame = photo.indexOf("\xFF\xC0");
        qToBigEndian<quint16>(size.height(), photo.data() + frame + 5);
        qToBigEndian<quint16>(size.width(), photo.data() + frame + 7);
        // For 16320 × 12240 this adds 2041 × 1531 / 8 = 390,596 bytes. 0x55 is never 0xFF, so no
        // marker can appear among them.
        return photo + QByteArray(qsizetype(size.width() / 8 + 1) * (size.height() / 8 + 1) / 8, '\x55');
    };
    EXPECT_EQ(imageSize(claiming({16320, 12240})), QSize(16320, 12240));
    EXPECT_EQ(errorOf([&] { imageSize(claiming({22000, 22000})); }).message(), refusal);
}

TEST(Images, APictureIsTurnedAsQtsOwnReaderTurnsIt)
{
    QImage quarters(80, 40, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < 40; ++y) {
        // Four different quarters, red and green above blue and white, so that each of the eight
        // turns and mirrorings gives another arrangement.
        for (int x = 0; x < 80; ++x)
            quarters.setPixel(x, y, colours[(y / 20) * 2 + x / 40]);
    }
    // Reads the middle of each quarter and gives every colour a number: red 4, green 2, blue 1,
    // white 7. Untransformed, the picture gives 4, 2, 1, 7. The threshold of 128 absorbs what
    // coding with loss and scaling change.
    const auto centres = [](const QImage& image) {
        QList<int> seen;
        for (const QPoint quarter : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
            const QRgb pixel = image.pixel(quarter.x() * image.width() / 4, quarter.y() * image.height() / 4);
            seen.append((qRed(pixel) > 128) * 4 + (qGreen(pixel) > 128) * 2 + (qBlue(pixel) > 128));
        }
        return seen;
    };
    for (quint16 orientation = 1; orientation <= 8; ++orientation) {
        QByteArray turning =
            QByteArray::fromHex("ffe1 0022 457869660000 4d4d002a00000008 0001 011200030000000100000000 00000000");
        // The value of the orientation entry is at byte 28: 4 of marker and length, 6 of name, 8
        // of TIFF header, 2 of count, then 8 of tag, type and number of values.
        qToBigEndian(orientation, turning.data() + 28);
        const QByteArray photo = encodeJpeg(quarters, 100).insert(2, turning);
        QBuffer buffer;
        buffer.setData(photo);
        QImageReader reader(&buffer);
        // Without this the reader returns the pixels as stored, and the comparison would ask for
        // an unturned picture.
        reader.setAutoTransform(true);
        const QImage expected = reader.read();
        EXPECT_EQ(decodeImage(photo), expected) << orientation;
        const QImage thumbnail = decodeImage(photo, {40, 40});
        // Orientations 1 to 4 give 80 × 40 and 5 to 8 give 40 × 80; within 40 × 40 either is
        // halved exactly.
        EXPECT_EQ(thumbnail.size(), expected.size() / 2) << orientation;
        EXPECT_EQ(centres(thumbnail), centres(expected)) << orientation;
    }
}

/// A thumbnail, or the check of a picture that is picked, costs the pixels of the picture at most, in whichever format
/// it comes; a JPEG, and an opaque PNG, at a fraction of that.
TEST(Images, AThumbnailCostsNoMoreThanThePicture)
{
#ifndef DIZUR_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted under AddressSanitizer";
#else
    QImage photo(1500, 1000, QImage::Format_ARGB32);
    for (int y = 0; y < photo.height(); ++y) {
        // Alpha runs from 128 to 255, so each pixel is at least half opaque.
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 128 + x % 128));
    }
    const QImage opaque = photo.convertToFormat(QImage::Format_RGB32);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"PNG with transparency", encoded(photo, "png")},
        {"PNG", encoded(opaque, "png")},
        {"grey PNG", encoded(photo.convertToFormat(QImage::Format_Grayscale8), "png")},
        {"PNG of 16-bit channels", encoded(photo.convertToFormat(QImage::Format_RGBA64), "png")},
        {"PNG with a palette", encoded(opaque.convertToFormat(QImage::Format_Indexed8), "png")},
        {"two-colour PNG", encoded(opaque.convertToFormat(QImage::Format_Mono), "png")},
        {"WebP", encoded(photo, "webp")},
        {"BMP", encoded(opaque, "bmp")},
        {"JPEG", encoded(opaque, "jpeg")},
    };
    // The thumbnail itself, and a few rows of the picture at a time.
    constexpr qint64 workingRoom = 1024 * 1024;
    for (const auto& test : cases) {
        const qint64 whole = AllocationPeak::of([&] { decodeImage(test.bytes); });
        // Shows that the counter counts at all: if it gave 0 throughout, the two bounds below
        // would hold without proving anything.
        EXPECT_GT(whole, 1500 * 1000) << test.name;
        // The bound is relative to the same picture decoded whole: if that peaks at 6,000,000
        // bytes, the thumbnail may reach 7,048,576.
        EXPECT_LE(AllocationPeak::of([&] { decodeImage(test.bytes, {260, 260}); }), whole + workingRoom) << test.name;
        EXPECT_LE(AllocationPeak::of([&] { requireUsablePicture(test.bytes); }), whole + workingRoom) << test.name;
    }
    const QByteArray jpeg = encoded(opaque, "jpeg");
    // The thumbnail must cost less than a quarter of the whole picture. Multiplying the smaller
    // side avoids the rounding of a division.
    EXPECT_LT(
        AllocationPeak::of([&] { decodeImage(jpeg, {260, 260}); }) * 4, AllocationPeak::of([&] { decodeImage(jpeg); }));
#endif
}

TEST(Images, AThumbnailAveragesThePixelsItCovers)
{
    QImage stripes(200, 100, QImage::Format_ARGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        // Every other column is transparent but has blue in its colour bytes, which shows up if
        // colours are averaged without regard to alpha.
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 0));
    }
    for (const char* format : {"png"}) {
        const QImage thumbnail = decodeImage(encoded(stripes, format), {100, 100});
        EXPECT_EQ(thumbnail.size(), QSize(100, 50)) << format;
        // Each pixel of it is half opaque red, half transparent blue: red at half strength, with no blue.
        for (const QPoint at : {QPoint(0, 0), QPoint(50, 30), QPoint(99, 49)}) {
            // Conversion to ARGB32 gives the colour apart from its alpha, so half-strength red
            // reads as a full 0xFF0000 with alpha about 128.
            const QRgb pixel = thumbnail.convertToFormat(QImage::Format_ARGB32).pixel(at);
            EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u) << format;
            EXPECT_NEAR(qAlpha(pixel), 128, 1) << format;
        }
    }
}

TEST(Images, AJpegOfMoreScansThanAnyEncoderWritesIsRefusedBeforeItIsDecoded)
{
    Sandbox sandbox;
    const QByteArray endless = progressiveJpeg({800, 600}, 2000);
    const QString overscanned = u"JPEG i 2010 svep, fler än någon kamera eller något bildprogram skriver"_s;
    // What a decoder skips between two scans, without a word or with a warning: a stray byte after the tables of the
    // third scan, a marker without a segment, fill bytes, a comment longer than its length says.
    const qsizetype secondScan = endless.indexOf("\xFF\xDA", endless.indexOf("\xFF\xDA") + 2);
    // The search goes on two bytes past the marker before it, or it would find the same one again.
    const qsizetype thirdScan = endless.indexOf("\xFF\xDA", secondScan + 2);
    const qsizetype tables = endless.lastIndexOf("\xFF\xC4", thirdScan);
    // Tables found before the second scan would not lie between the two scans, and the stray byte
    // would test something else.
    ASSERT_GT(tables, secondScan);
    // The segment's length has its high byte first and counts its own two bytes: 00 1F is 31,
    // which puts the end 33 bytes after the marker. quint8 keeps a byte above 0x7F from turning
    // negative.
    const qsizetype afterTables = tables + 2 + ((quint8(endless[tables + 2]) << 8) | quint8(endless[tables + 3]));
    const auto inserted = [&endless](
                              qsizetype at, const QByteArray& bytes) { return QByteArray(endless).insert(at, bytes); };
    // A camera's photo: a thumbnail in its EXIF block, and a preview after its end.
    const QByteArray exif = QByteArray("Exif\0\0", 6) + sampleJpeg({160, 120});
    // The length counts its own two bytes, hence the + 2, and is written high byte first.
    const QByteArray exifSegment = QByteArray("\xFF\xE1") + char((exif.size() + 2) >> 8) + char(exif.size() + 2) + exif;
    const QByteArray camera = progressiveJpeg({800, 600}).insert(2, exifSegment).append(sampleJpeg({400, 300}));
    // The refusals leave out how the sentence begins, since decodeImage starts it with the picture
    // and Pickers with the name of the file. progressiveJpeg adds its argument to 10 scans, so 54
    // gives 64, the most that is taken, and 55 gives 65. The fake comment says 4 bytes, its own
    // length included, so "ab" belongs to it and "cd" is left over.
    const struct {
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {sampleJpeg({800, 600}), {}},
        {progressiveJpeg({800, 600}), {}},
        {progressiveJpeg({800, 600}, 54), {}},
        {camera, {}},
        {progressiveJpeg({800, 600}, 55), u"JPEG i 65 svep, fler än någon kamera eller något bildprogram skriver"_s},
        {endless, overscanned},
        {inserted(afterTables, QByteArray(1, 0)), overscanned},
        {inserted(thirdScan, "\xFF\x01"), overscanned},
        {inserted(thirdScan, "\xFF\xFF\xFF"), overscanned},
        {inserted(thirdScan, QByteArray::fromHex("fffe0004") + "abcd"), overscanned},
    };
    for (const auto& test : cases) {
        const QString path = sandbox.makeFile("foto.jpg", test.bytes);
        sandbox.pickers.willPick(path);
        if (test.refusal.isEmpty()) {
            EXPECT_EQ(decodeImage(test.bytes).size(), QSize(800, 600));
            EXPECT_EQ(decodeImage(test.bytes, {260, 260}).size(), QSize(260, 195));
            EXPECT_EQ(await(Pickers::get().pickImage()), path);
            continue;
        }
        const QString refusal = u"Bilden är en "_s + test.refusal + u'.';
        EXPECT_EQ(errorOf([&] { decodeImage(test.bytes); }).message(), refusal);
        EXPECT_EQ(errorOf([&] { decodeImage(test.bytes, {260, 260}); }).message(), refusal);
        EXPECT_EQ(errorOf([&] { requireUsablePicture(test.bytes); }).kind(), Error::Kind::Format);
        EXPECT_EQ(errorOf(Pickers::get().pickImage()).message(),
            u"Filen foto.jpg är en "_s + test.refusal + u", och lades inte till."_s);
    }
    const QByteArray forged = progressiveJpeg({800, 600}, 2000);
    // Another program offers it on the clipboard.
    auto* offered = new QMimeData;
    // The small bitmap could be read without trouble, but the JPEG offered beside it is the one
    // that counts, and its refusal is reported.
    offered->setImageData(QImage(8, 8, QImage::Format_RGB32));
    offered->setData(u"image/jpeg"_s, forged);
    QGuiApplication::clipboard()->setMimeData(offered);
    EXPECT_EQ(errorOf(Clipboard::system().readPng()).message(),
        u"Bilden är en JPEG i 2010 svep, fler än någon kamera eller något bildprogram skriver."_s);
    // The clipboard owns what setMimeData() was given, so a new object is made for the second
    // offer and neither is deleted here.
    offered = new QMimeData;
    offered->setData(u"image/jpeg"_s, progressiveJpeg({800, 600}));
    offered->setImageData(QImage(8, 8, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(offered);
    // 800 × 600 shows that the JPEG was used and not the 8 × 8 bitmap, though they are set in the
    // opposite order here.
    EXPECT_EQ(imageSize(await(Clipboard::system().readPng()).value()), QSize(800, 600));

    sandbox.pickers.willPickAll({sandbox.makeFile("a.jpg", forged), sandbox.makeFile("b.jpg", forged)});
    EXPECT_EQ(await(Pickers::get().pickImages()).refusal.value_or(Error({})).message(),
        u"Filerna a.jpg, b.jpg är JPEG-bilder i fler svep än någon kamera eller något bildprogram skriver och lades inte till."_s);
}

TEST(Images, ATwoColourPictureKeepsItsColoursWhenScaled)
{
    QImage drawing(300, 200, QImage::Format_Mono);
    // Index 0 is red and fill(0) uses it throughout. Scaling that took the bits for black and
    // white would lose the red.
    drawing.setColorTable({qRgb(255, 0, 0), qRgb(255, 255, 255)});
    drawing.fill(0);
    EXPECT_EQ(decodeImage(encodePng(drawing), {90, 90}).pixel(10, 10), qRgb(255, 0, 0));
}

#ifndef Q_OS_WIN
TEST(Processes, ReportTheirOutputTheirFailureToStartAndTheirTimeOut)
{
    FakeClock clock;
    Processes& processes = Processes::system();
    // What follows the script of sh -c becomes $0, so "å; b" must arrive as one argument, with its
    // semicolon not read by a shell. pwd writes the working directory to the error output, which
    // keeps the two streams apart.
    const ProcessResult result =
        await(processes.run({"sh", {"-c", "printf %s \"$0\"; pwd >&2; exit 3", "å; b"}, "/"}, 9s));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, "å; b");
    EXPECT_EQ(result.errors, "/\n");

    EXPECT_EQ(errorOf(processes.run({"/no/program"}, 9s)).message(),
        "/no/program kunde inte startas: filen eller mappen finns inte.");
    EXPECT_THROW(processes.startDetached({"/no/program"}), Error);

    auto endless = processes.run({"sleep", {"600"}}, 9s);
    // The limit is measured on the fake clock, so advancing it by 9 seconds ends a sleep of 600
    // without any real waiting. The process has to be started first.
    clock.advance(9s);
    EXPECT_EQ(errorOf(std::move(endless)).kind(), Error::Kind::Timeout);
}

TEST(Network, ANameThatCannotBeLookedUpIsNamedInSwedish)
{
    // The reserved top-level domain is never resolved, with or without a network.
    const Error failure = errorOf(Network::system().lookUp("dizur-prov.invalid"));
    EXPECT_EQ(failure.kind(), Error::Kind::Transport);
    // Only the beginning and the full stop are fixed; the words between them are left open.
    EXPECT_TRUE(failure.message().startsWith("Namnet dizur-prov.invalid ")) << failure.message();
    EXPECT_TRUE(failure.message().endsWith(".")) << failure.message();
}

TEST(VideoPlayback, AFileThatCannotBePlayedSaysWhyInSwedish)
{
    const Sandbox sandbox;
    // The name promises an MP4 but the content is one byte repeated, so the failure can only be
    // found by reading it.
    const QString damaged = sandbox.makeFile("film.mp4", QByteArray(4096, '\x17'));
    const std::unique_ptr<VideoPlayer> player =
        VideoPlayback::system().open(damaged, {.onFrame = [] {}, .onStatus = [] {}});
    // The failure arrives after open() has returned, and both callbacks are empty, so the status
    // is polled until it holds a text.
    waitUntil([&] { return !player->status().failure.isEmpty(); });
    EXPECT_EQ(player->status().failure,
        "Videon kunde inte spelas: filen är skadad eller har ett format som spelaren inte "
        "känner igen. Öppna råvideon i en extern spelare.");
}

TEST(SecureStore, WithoutAKeyringNothingIsStoredAndTheErrorSaysWhy)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/no/bus"); // the developer's own keyring is left alone
    SecureStore& store = SecureStore::system();
    // Without a keyring only writing fails, as a secret would otherwise seem to be kept. Reading
    // gives no value, and removing ends without an error.
    EXPECT_TRUE(errorOf(store.write("test", "secret")).message().contains("saknar nyckelring"));
    EXPECT_EQ(await(store.read("test")), std::nullopt);
    await(store.remove("test"));
}
#endif

} // namespace
} // namespace dizur
