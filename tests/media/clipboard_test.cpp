#include "platform/images.h"
#include "services/media/clipboard_image_service.h"
#include "support/fake_clipboard.h"
#include "support/sandbox.h"

namespace dizur {

class ClipboardImages : public testing::Test {
protected:
    static Task<> copy(QColor color)
    {
        return ClipboardImageService::copyImage(
            decodeImage(samplePng({2, 2}, color)), ClipboardImageService::nextCopyRequest());
    }

    void pass(std::chrono::milliseconds wait)
    {
        waitUntil([&] { return m_sandbox.clock.hasAlarmIn(wait); });
        m_sandbox.clock.advance(wait);
    }

    Sandbox m_sandbox;
    FakeClipboard m_clipboard;
};

TEST(ClipboardDib, IsTopDownBgrWithinItsLimits)
{
    QImage image(1, 3, QImage::Format_RGBA8888);
    image.fill(QColor(1, 2, 3));
    image.setPixelColor(0, 0, QColor(200, 100, 50, 128));
    const WinClipboardDib dib(image);
    std::vector<uchar> block(52, 0xAA);
    dib.fill(block);
    EXPECT_EQ(QByteArrayView(block).toByteArray().toHex(),
        "2800000001000000fdffffff01002000000000000c000000"
        "00000000000000000000000000000000"
        "3264c8000302010003020100");
    EXPECT_EQ(errorOf([&] { dib.fill(std::span(block).first(51)); }).message(), u"Fel DIB-bufferstorlek."_s);

    EXPECT_TRUE(WinClipboardDib::isAllowed({16384, 3200}));
    EXPECT_FALSE(WinClipboardDib::isAllowed({16384, 3201}));
    EXPECT_EQ(errorOf([] { WinClipboardDib(QImage(16385, 1, QImage::Format_RGB32)); }).message(),
        u"Bilden är för stor eller har ett ogiltigt pixelformat."_s);
}

TEST_F(ClipboardImages, TriesFourTimesWhileTheClipboardIsHeld)
{
    for (const bool heldToTheEnd : {true, false}) {
        m_clipboard.held = true;
        m_clipboard.writeAttempts = 0;
        Task<> copying = copy(Qt::red);
        pass(35ms);
        pass(70ms);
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
    waitUntil([&] { return m_clipboard.writeAttempts == 1; });
    m_clipboard.held = false;
    await(copy(Qt::blue));
    pass(35ms);
    await(std::move(first));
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
    EXPECT_TRUE(listFolder(m_sandbox.folders.temporary()).isEmpty());

    const QString path = await(ClipboardImageService::pasteImageToTemp()).value();
    EXPECT_TRUE(path.startsWith(joinPath(m_sandbox.folders.temporary(), u"dizur_paste_"_s)));
    EXPECT_EQ(baseName(path), u"clipboard.png"_s);
    EXPECT_EQ(decodeImage(readFile(path)).pixelColor(1, 1), Qt::red);
}

} // namespace dizur
