/*
 * Checks how a picture is put on the clipboard and how a paste turns one into a temporary file.
 * Copies are written to FakeClipboard and retried on the sandbox's clock, which moves only when a
 * test advances it. Pictures from other programs are put on Qt's own clipboard by offer(), and the
 * expected refusal of a paste is derived from what the picker says about the same bytes.
 * HeldWorkers stops the worker pools, which lets a test act while a copy or a paste is still
 * waiting for its background work.
 */
#include "platform/images.h"
#include "platform/pickers.h"
#include "services/media/clipboard_image_service.h"
#include "support/fake_clipboard.h"
#include "support/picture_files.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QThreadPool>

#include <latch>

namespace dizur {
namespace {

const QString unreadable = u"Kunde inte läsa en bild från Windows urklipp."_s;

/// Another program offers the picture, in one format, or decoded.
void offer(const QByteArray& bytes, const QString& format, const QImage& decoded = {})
{
    // The clipboard takes ownership in setMimeData, so nothing here deletes the object.
    auto* offered = new QMimeData;
    // An empty format leaves the decoded picture as the only offer, as in offer({}, {}, image).
    if (!format.isEmpty())
        offered->setData(format, bytes);
    offered->setImageData(decoded);
    QGuiApplication::clipboard()->setMimeData(offered);
}

/// What a paste says where the picker says "Filen bild.png …, och lades inte till.".
QString pastedRefusalOf(const QString& picked)
{
    // This sentence has no comma before "och", so the replacements below would leave its ending as
    // it is; it is therefore mapped to the fixed text first.
    if (picked.endsWith(u" kan inte läsas som bild och lades inte till."_s))
        return unreadable;
    // For example "Filen bild.png är för stor, och lades inte till." becomes "Bilden är för
    // stor.". The copy is needed because replace() changes the string it is called on.
    return QString(picked).replace(u"Filen bild.png är"_s, u"Bilden är"_s).replace(u", och lades inte till."_s, u"."_s);
}

/// A PNG of 16 × 16 whose header is followed by `count` zTXt chunks, each of a text of `textBytes`.
QByteArray pngWithTexts(int count, qsizetype textBytes)
{
    const QByteArray plain = samplePng({16, 16});
    // The PNG signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and
    // checksum 4. The texts therefore go in at byte 33, between the header and the chunks that
    // followed it.
    constexpr qsizetype afterHeader = 8 + 25;
    QByteArray texts;
    // The nine bytes are the keyword, its terminating zero and a zero for the compression method;
    // the explicit length keeps both zeros in. qCompress puts a four-byte length before the zlib
    // stream, which PNG does not have, hence sliced(4).
    for (int chunk = 0; chunk < count; ++chunk)
        appendChunk(texts, "zTXt", QByteArray("Comment\0\0", 9) + qCompress(QByteArray(textBytes, 'a')).sliced(4));
    return plain.first(afterHeader) + texts + plain.sliced(afterHeader);
}

/// A PNG with its pixels left out: the header, then the end.
QByteArray pngWithoutPixels()
{
    const QByteArray plain = samplePng({16, 16});
    // indexOf finds the type of the chunk, and its length field begins four bytes earlier. The
    // last 12 bytes of the file are the end chunk, which has no data: length, type and checksum.
    const qsizetype pixels = plain.indexOf("IDAT") - 4;
    return plain.first(pixels) + plain.last(12);
}

/// Keeps every worker of the program's pools busy while it lives, so that work handed to them waits.
class HeldWorkers {
public:
    HeldWorkers()
    {
        await(inBackground([] {})); // so that the pool of tasks exists
        // Only pools that are direct children of the application are held; work on any other pool
        // would still run.
        for (QThreadPool* pool : qApp->findChildren<QThreadPool*>(Qt::FindDirectChildrenOnly)) {
            // One blocking task for each thread the pool may have, so a later task finds none
            // free. Each task holds its own share of the latch, because a worker can still be
            // returning from wait() after this object is gone.
            for (int worker = 0; worker < pool->maxThreadCount(); ++worker)
                pool->start([released = m_released] { released->wait(); });
        }
    }
    // The latch counts from one, so a single count releases all the workers at once. The
    // destructor does not wait for them to finish.
    ~HeldWorkers() { m_released->count_down(); }

private:
    std::shared_ptr<std::latch> m_released = std::make_shared<std::latch>(1);
};

} // namespace

class ClipboardImages : public testing::Test {
protected:
    // The request is taken when copy() is called, so a later call overtakes an earlier one even
    // while the earlier is waiting to try again.
    static Task<> copy(QColor color)
    {
        return ClipboardImageService::copyImage(
            decodeImage(samplePng({2, 2}, color)), ClipboardImageService::nextCopyRequest());
    }

    // Waits until the code under test has set an alarm exactly `wait` ahead before moving the
    // clock. Advancing sooner would leave an alarm that is set afterwards in the future, and the
    // copy would never wake.
    void pass(std::chrono::milliseconds wait)
    {
        waitUntil([&] { return m_sandbox.clock.hasAlarmIn(wait); });
        m_sandbox.clock.advance(wait);
    }

    Sandbox m_sandbox;
    FakeClipboard m_clipboard;
};

// The top pixel differs from the two below it and its three colour values are all different, so
// both a flipped row order and swapped channels change the bytes.
TEST(ClipboardDib, IsTopDownBgrWithinItsLimits)
{
    QImage image(1, 3, QImage::Format_RGBA8888);
    image.fill(QColor(1, 2, 3));
    image.setPixelColor(0, 0, QColor(200, 100, 50, 128));
    const WinClipboardDib dib(image);
    // A 40-byte header and three rows of one four-byte pixel make 52 bytes. The 0xAA filling
    // exposes any byte that fill() leaves unwritten.
    std::vector<uchar> block(52, 0xAA);
    dib.fill(block);
    EXPECT_EQ(QByteArrayView(block).toByteArray().toHex(),
        "2800000001000000fdffffff01002000000000000c000000"
        "00000000000000000000000000000000"
        "3264c8000302010003020100");
    // One byte less than needed must be refused before anything is written past the end.
    EXPECT_EQ(errorOf([&] { dib.fill(std::span(block).first(51)); }).message(), u"Fel DIB-bufferstorlek."_s);

    // 16384 × 3200 is 52,428,800 pixels and is still taken; one row more is not.
    EXPECT_TRUE(WinClipboardDib::isAllowed({16384, 3200}));
    EXPECT_FALSE(WinClipboardDib::isAllowed({16384, 3201}));
    // A single row keeps the pixel count small, so here it is the width that goes past its limit.
    EXPECT_EQ(errorOf([] { WinClipboardDib(QImage(16385, 1, QImage::Format_RGB32)); }).message(),
        u"Bilden är för stor eller har ett ogiltigt pixelformat."_s);
}

TEST_F(ClipboardImages, TriesFourTimesWhileTheClipboardIsHeld)
{
    // The failing round comes first because it expects no image on the clipboard, and nothing here
    // clears the one that a successful round leaves.
    for (const bool heldToTheEnd : {true, false}) {
        m_clipboard.held = true;
        m_clipboard.writeAttempts = 0;
        Task<> copying = copy(Qt::red);
        // The first attempt is made at once and the next three after waits of 35, 70 and 105 ms,
        // which gives the four attempts counted below.
        pass(35ms);
        pass(70ms);
        // Changed after the third attempt and before the last wait, so only the fourth attempt can
        // meet a free clipboard.
        m_clipboard.held = heldToTheEnd;
        pass(105ms);
        EXPECT_EQ(errorOf(std::move(copying)).message().startsWith(u"Windows urklipp är upptaget"), heldToTheEnd);
        EXPECT_EQ(m_clipboard.writeAttempts, 4);
        EXPECT_EQ(m_clipboard.image.has_value(), !heldToTheEnd);
    }
}

TEST_F(ClipboardImages, AnOvertakenCopyNeverWrites)
{
    m_clipboard.held = true;
    Task<> first = copy(Qt::red);
    // The first copy must have failed once and be waiting for its retry before the clipboard is
    // freed; otherwise it could write red straight away and not be overtaken at all.
    waitUntil([&] { return m_clipboard.writeAttempts == 1; });
    m_clipboard.held = false;
    await(copy(Qt::blue));
    // Brings the retry of the first copy due. The clipboard is free by now, so only the check for
    // a newer request keeps red from replacing blue.
    pass(35ms);
    await(std::move(first));
    EXPECT_EQ(m_clipboard.image->pixelColor(0, 0), Qt::blue);
}

// Overtaken while its pixels are still being read, a copy that could not have been made ends without a word too.
TEST_F(ClipboardImages, ACopyOvertakenWhileItsPixelsAreReadSaysNothing)
{
    // Held in an optional so that the workers can be let go in the middle of the test.
    std::optional<HeldWorkers> held(std::in_place);
    // A width of 16385 is more than a DIB may have, so this copy would end in an error if nothing
    // overtook it.
    Task<> first = ClipboardImageService::copyImage(
        QImage(16385, 1, QImage::Format_RGB32), ClipboardImageService::nextCopyRequest());
    Task<> second = copy(Qt::blue);
    held.reset();
    const std::optional<Error> failure = await(failureOf(std::move(first)));
    EXPECT_FALSE(failure) << failure->message().toStdString();
    await(std::move(second));
    EXPECT_EQ(m_clipboard.image->pixelColor(0, 0), Qt::blue);
}

TEST_F(ClipboardImages, PasteLeavesAFolderOnlyWhenItGivesAFile)
{
    EXPECT_EQ(await(ClipboardImageService::pasteImageToTemp()), std::nullopt);
    await(copy(Qt::red));
    {
        // The picture was read: the disk is what failed, and the message says so.
        const FullDisk full;
        const Error error = errorOf(ClipboardImageService::pasteImageToTemp());
        EXPECT_EQ(error.kind(), Error::Kind::FileSystem);
        EXPECT_TRUE(error.message().startsWith(u"Disken är full"_s)) << error.message();
    }
    // Neither the paste from an empty clipboard nor the one that failed on the full disk may leave
    // a folder behind.
    EXPECT_TRUE(listFolder(m_sandbox.folders.temporary()).isEmpty());

    const QString path = await(ClipboardImageService::pasteImageToTemp()).value();
    // The file name is fixed, so it is the folder around it that carries the dizur_paste_ prefix.
    EXPECT_TRUE(path.startsWith(joinPath(m_sandbox.folders.temporary(), u"dizur_paste_"_s)));
    EXPECT_EQ(baseName(path), u"clipboard.png"_s);
    EXPECT_EQ(decodeImage(readFile(path)).pixelColor(1, 1), Qt::red);
}

TEST(ClipboardPaste, APictureIsRefusedOrTakenAsAPickedOne)
{
    Sandbox sandbox;
    QImage drawing(300, 200, QImage::Format_Indexed8);
    drawing.setColorTable({qRgb(200, 0, 0), qRgb(255, 255, 255)});
    // Index 1 is the white entry of the colour table. The picture gives a PNG with a palette,
    // which a paste must keep byte for byte.
    drawing.fill(1);
    const QByteArray photo = sampleJpeg({800, 600});
    // AsPicked leaves open whether the picture is taken; the paste only has to agree with the
    // picker.
    enum class Outcome { Taken, Refused, AsPicked };
    const struct {
        QByteArray bytes;
        QString format;
        Outcome outcome;
    } cases[] = {
        {photo, u"image/jpeg"_s, Outcome::Taken},
        {encodePng(drawing), u"image/png"_s, Outcome::Taken},
        {sample({40, 30}, "bmp"), u"image/bmp"_s, Outcome::Taken},
        {photo.first(photo.size() * 60 / 100), u"image/jpeg"_s, Outcome::Refused},
        {progressiveJpeg({800, 600}, 2000), u"image/jpeg"_s, Outcome::Refused},
        {blankPng({22000, 22000}), u"image/png"_s, Outcome::Refused},
        {runCodedBmp(3, false), u"image/bmp"_s, Outcome::Refused},
        {"ingen bild", u"image/png"_s, Outcome::Refused},
        // Whatever rule the picker's check holds them to.
        {pngWithTexts(20, 2'000'000), u"image/png"_s, Outcome::AsPicked},
        {pngWithoutPixels(), u"image/png"_s, Outcome::AsPicked},
    };
    for (const auto& test : cases) {
        sandbox.pickers.willPick(sandbox.makeFile(u"bild.png"_s, test.bytes));
        const std::optional<Error> picked = await(failureOf(Pickers::get().pickImage()));
        // The small decoded picture is offered beside the bytes as a temptation: a paste that fell
        // back on it would succeed where a refusal is expected.
        offer(test.bytes, test.format, QImage(8, 8, QImage::Format_RGB32));
        std::optional<QString> path;
        QString refusal;
        try {
            path = await(ClipboardImageService::pasteImageToTemp());
        } catch (const Error& error) {
            refusal = error.message();
        }
        // Cases are told apart by their first eight bytes in hex, or fewer if the picture is
        // shorter.
        const QString label = QString::fromLatin1(test.bytes.first(std::min<qsizetype>(test.bytes.size(), 8)).toHex());
        EXPECT_EQ(refusal, picked ? pastedRefusalOf(picked->message()) : QString()) << label;
        if (test.outcome != Outcome::AsPicked)
            EXPECT_EQ(path.has_value(), test.outcome == Outcome::Taken) << label;
        if (!path)
            continue;
        // A PNG is kept as it came, as a picked one is; any other is written upright as a PNG of the same picture.
        const QByteArray pasted = readFile(*path);
        EXPECT_TRUE(pasted.startsWith("\x89PNG")) << label;
        if (test.format == u"image/png"_s)
            EXPECT_TRUE(pasted == test.bytes) << label;
        // Images of different formats do not compare equal in Qt, so the original is converted to
        // the format of the pasted one first.
        EXPECT_EQ(decodeImage(pasted), decodeImage(test.bytes).convertToFormat(decodeImage(pasted).format())) << label;
    }
}

TEST(ClipboardPaste, APictureThatComesDecodedIsBoundedByItsSize)
{
    Sandbox sandbox;
    // Of 252 megapixels, as a picture that this program put there may be; of one bit each, to be cheap to hold.
    offer({}, {}, QImage(20000, 12600, QImage::Format_Mono));
    EXPECT_EQ(errorOf(ClipboardImageService::pasteImageToTemp()).message(),
        u"Bilden är 20000 × 12600 bildpunkter, större än ett foto från en kamera."_s);
    // The bottom right pixel of the 30 × 20 picture is checked below, which shows that the whole
    // picture was written.
    offer({}, {}, decodeImage(samplePng({30, 20}, Qt::blue)));
    EXPECT_EQ(
        decodeImage(readFile(await(ClipboardImageService::pasteImageToTemp()).value())).pixelColor(29, 19), Qt::blue);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(await(ClipboardImageService::pasteImageToTemp()), std::nullopt);
}

TEST(ClipboardPaste, APictureIsCheckedOffTheWindowsThread)
{
    Sandbox sandbox;
    offer(progressiveJpeg({800, 600}, 2000), u"image/jpeg"_s, QImage(8, 8, QImage::Format_RGB32));
    // Declared outside the block so that the task outlives the held workers and can finish once
    // they are released.
    std::optional<Task<std::optional<QString>>> pasting;
    {
        const HeldWorkers held;
        pasting = ClipboardImageService::pasteImageToTemp();
        // Gives the paste every chance to finish on this thread; a check made here rather than by
        // a worker would be done by the next line.
        drainEvents();
        // Nothing is decided while no worker is free.
        EXPECT_FALSE(pasting->isDone());
    }
    EXPECT_EQ(errorOf(std::move(*pasting)).message(),
        u"Bilden är en JPEG i 2010 svep, fler än någon kamera eller något bildprogram skriver."_s);
}

} // namespace dizur
