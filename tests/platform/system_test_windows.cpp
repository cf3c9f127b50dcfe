/*
 * Runs the Windows parts of the platform layer against the real system: secret storage, clipboard,
 * theme detection, child processes and long paths. Files go to the folders of a FakeFolders object
 * and registry access to a scratch key, each undone when its test ends. The clipboard is the
 * machine's own, so these tests replace what it held.
 */
#include "platform/clipboard.h"
#include "platform/color_scheme.h"
#include "platform/images.h"
#include "support/sandbox.h"

#include <QScopeGuard>

#include <qt_windows.h>

namespace dizur {
namespace {

TEST(WindowsSecureStore, KeepsATokenButNeverInTheClear)
{
    const FakeFolders folders;
    SecureStore& store = SecureStore::system();
    const QString key = u"access:token/1"_s;
    const QString token = u"hemlig-nyckel-åäö-0123456789"_s;

    // The second write to the same key must replace the first: the read gives the new token, and
    // one file is left.
    await(store.write(key, u"äldre"_s));
    await(store.write(key, token));
    EXPECT_EQ(await(store.read(key)), token);

    QStringList files;
    for (const FolderEntry& entry : listFolderTree(folders.home())) {
        if (entry.type == PathType::File)
            files.append(entry.path);
    }
    ASSERT_EQ(files.size(), 1);
    // Without its NUL bytes, UTF-16 text in ASCII letters looks like UTF-8, so one search covers
    // both.
    EXPECT_FALSE(readFile(files[0]).replace('\0', "").contains("hemlig")) << "neither as UTF-8 nor as UTF-16";

    // Contents the store cannot decode read as no value.
    writeFile(files[0], "from another computer");
    EXPECT_FALSE(await(store.read(key)));

    await(store.remove(key));
    await(store.remove(key));
    EXPECT_FALSE(fileExists(files[0]));
}

TEST(WindowsClipboard, HoldsThePictureAsTheSameBitmap)
{
    QImage picture(2, 3, QImage::Format_ARGB32);
    picture.fill(QColor(200, 100, 50, 128));
    const WinClipboardDib dib(picture);
    std::vector<uchar> expected(dib.byteCount());
    dib.fill(expected);

    ASSERT_TRUE(Clipboard::system().writeImage(dib));

    ASSERT_TRUE(OpenClipboard(nullptr));
    // Also closes the clipboard when an ASSERT below returns early; left open, it would be denied
    // to other programs.
    const auto close = qScopeGuard(CloseClipboard);
    const HANDLE block = GetClipboardData(CF_DIB);
    // Windows may round a block up, so it can be larger than what was written.
    ASSERT_GE(GlobalSize(block), expected.size());
    const auto* bytes = static_cast<const uchar*>(GlobalLock(block));
    EXPECT_EQ(std::vector(bytes, bytes + expected.size()), expected);
    GlobalUnlock(block);
}

TEST(WindowsClipboard, GivesACopiedBitmapBackAsThePicture)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    // One odd pixel in a corner reveals a picture turned upside down or mirrored.
    picture.setPixelColor(2, 1, QColor(200, 100, 50));
    ASSERT_TRUE(Clipboard::system().writeImage(WinClipboardDib(picture)));

    // Read as a BMP file by the one decoder, rows from the top.
    const QImage pasted = decodeImage(await(Clipboard::system().readPng()).value());
    ASSERT_EQ(pasted.size(), picture.size());
    EXPECT_EQ(pasted.pixel(0, 0) & RGB_MASK, qRgb(10, 20, 30) & RGB_MASK);
    EXPECT_EQ(pasted.pixel(2, 1) & RGB_MASK, qRgb(200, 100, 50) & RGB_MASK);
}

TEST(WindowsColorScheme, FollowsTheAppTheme)
{
    // A scratch key stands in for the user's, whose real theme must stay as it is.
    const auto* scratchName = LR"(Software\DizurTest)";
    HKEY scratch = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, scratchName, &scratch), ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, scratch), ERROR_SUCCESS);
    const auto restore = qScopeGuard([&] {
        // The override goes first: while it lasts, the deletion would search inside the scratch
        // key.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(scratch);
        RegDeleteTreeW(HKEY_CURRENT_USER, scratchName);
    });

    EXPECT_FALSE(systemPrefersDark());
    for (const DWORD light : {0, 1}) {
        RegSetKeyValueW(scratch, LR"(Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)",
            L"AppsUseLightTheme", REG_DWORD, &light, sizeof light);
        EXPECT_EQ(systemPrefersDark(), light == 0);
    }
}

TEST(WindowsProcesses, ReportTheirOutcomeAndCanBeDetached)
{
    const FakeFolders folders;
    Processes& processes = Processes::system();
    // No space stands before the ampersand, because echo would print it.
    const ProcessResult result = await(processes.run({u"cmd.exe"_s, {u"/c"_s, u"echo hej& exit 3"_s}}, 60s));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, u"hej\r\n"_s);
    EXPECT_TRUE(errorOf(processes.run({u"no-such-program.exe"_s}, 60s)).message().contains(u"kunde inte startas"));

    // The relative folder name proves that the working directory was passed on.
    processes.startDetached({u"cmd.exe"_s, {u"/c"_s, u"mkdir started"_s}, folders.home()});
    EXPECT_TRUE(eventually([&] { return folderExists(joinPath(folders.home(), u"started"_s)); }));
}

TEST(WindowsFiles, AreReplacedBeyondTheOldPathLimit)
{
    const FakeFolders folders;
    // Two names of 150 characters exceed the 260 of MAX_PATH together, though each alone is a
    // legal name.
    const QString path = joinPath(folders.home(), QString(150, u'a'), QString(150, u'b'), u"fil.json"_s);
    writeFileSafely(path, "old");
    writeFileSafely(path, "new");
    EXPECT_EQ(readFile(path), "new");
}

} // namespace
} // namespace dizur
