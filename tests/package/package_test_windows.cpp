/*
 * Tests the unpacked package by starting its program and working it through real windows, keys and
 * screen pixels. What the window shows is judged from a few pixels, so the coordinates and colours
 * here are tied to the layout. The order of the tests matters: KeepsALocalProfileMadeAtFirstStart
 * needs a user without preferences and leaves a stored profile, and the session test after it
 * waits for the shell that such a profile brings up. Programs are ended through their window or
 * end by themselves, and the exit code is checked.
 */
#include "core/build_settings.h"
#include "core/files.h"
#include "package/running_program.h"
#include "support/testing.h"
#include "windows/startup.h"

#include <QScopeGuard>

namespace dizur {
namespace {

/// A file of the unpacked package.
QString packaged(const QString& name)
{
    return normalizePath(joinPath(qEnvironmentVariable("DIZUR_PACKAGE"), name));
}

// Both paths are read from the environment before main runs, so the variables must be set before
// the test process starts.
const QString program = packaged(u"dizur.exe"_s);
const QString preferences = joinPath(qEnvironmentVariable("APPDATA"), u"Dizur"_s, u"preferences.json"_s);

// The key must name the language block under which the program's resource stores its texts. A
// missing block, name or file gives an empty string, which then fails the comparison.
QString versionText(const QString& name)
{
    const std::wstring path = program.toStdWString();
    QByteArray block(GetFileVersionInfoSizeW(path.c_str(), nullptr), '\0');
    const std::wstring key = LR"(\StringFileInfo\040904e4\)" + name.toStdWString();
    void* text = nullptr;
    UINT length = 0;
    const bool found = GetFileVersionInfoW(path.c_str(), 0, DWORD(block.size()), block.data())
        && VerQueryValueW(block.data(), key.c_str(), &text, &length);
    // The text points into block, so it has to be copied before the function returns.
    return found ? QString::fromWCharArray(static_cast<wchar_t*>(text)) : QString();
}

/// Only the shell has the sidebar's border, which runs from top to bottom.
bool showsShell(const QImage& picture)
{
    // Pictures are in RGB32 format, whose pixels read back with an alpha of 0xFF; the constant
    // includes it.
    const auto isBorder = [&](int y) { return picture.pixel(269, y) == 0xFF2C4E42; };
    return isBorder(5) && isBorder(picture.height() - 5);
}

/// A dialog darkens the page behind it.
bool showsDialog(const QImage& picture, const QImage& page)
{
    // The page must be a picture of the same state without the dialog, since any other change in
    // that corner would count as one.
    return picture.pixel(5, 5) != page.pixel(5, 5);
}

TEST(Package, CarriesTheVersionThatTheUpdateReads)
{
    EXPECT_EQ(versionText(u"FileVersion"_s), build::version);
    EXPECT_EQ(versionText(u"OriginalFilename"_s), u"dizur.exe"_s);
}

TEST(Package, HoldsAllThatIsLoadedOnFirstUse)
{
    const QByteArray path = qgetenv("PATH");
    // The later tests and the programs they start need the old search path, also when an
    // expectation here fails.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        SetDllDirectoryW(nullptr);
    });
    qunsetenv("PATH");
    // With PATH gone, a library that the package lacks is not found by way of some other
    // installation on the machine.
    SetDllDirectoryW(parentPath(program).toStdWString().c_str());

    // The loop below tries the files that are there and would not notice one that is absent.
    EXPECT_TRUE(fileExists(packaged(u"data/camera.so"_s)));
    for (const FolderEntry& entry : listFolderTree(packaged(u"data"_s))) {
        if (entry.type != PathType::File)
            continue;
        // Loading a library also resolves the libraries it imports, so a missing dependency shows
        // up here too.
        const HMODULE library = LoadLibraryW(entry.path.toStdWString().c_str());
        EXPECT_TRUE(library) << entry.name << ": " << qt_error_string();
        FreeLibrary(library);
    }
}

TEST(Package, KeepsALocalProfileMadeAtFirstStart)
{
    ASSERT_FALSE(fileExists(preferences)) << "This needs a Windows user who has never run Dizur.";
    {
        // One argument holds a space, and "-platform" is an option that Qt itself reads; neither
        // may keep the window from opening. The block ends this program before the second one
        // starts.
        RunningProgram dizur(program, {u"a"_s, u"b c"_s, u"-platform"_s, u"none"_s});
        RECT frame{};
        GetWindowRect(dizur.window(), &frame);
        // That is a window of 1280 by 720 placed at 10, 10.
        EXPECT_EQ((std::array{frame.left, frame.top, frame.right, frame.bottom}), (std::array{10L, 10L, 1290L, 730L}));
        const QImage setup = dizur.screenshot(u"1-setup"_s);
        EXPECT_FALSE(showsShell(setup));

        dizur.click({20, 20}); // the bare page, so that Tab starts from the top
        dizur.press(VK_TAB);
        dizur.press(VK_SPACE);
        waitUntil([&] { return showsDialog(dizur.picture(), setup); });
        // Selects what the field may already hold, so that the typed name replaces it.
        dizur.press('A', VK_CONTROL);
        dizur.type(u"Verkstad 7"_s);
        dizur.screenshot(u"2-profile"_s);
        dizur.press(VK_TAB);
        dizur.press(VK_TAB);
        dizur.press(VK_SPACE);
        waitUntil([&] { return showsShell(dizur.picture()); });

        dizur.press(VK_F4, VK_MENU);
        EXPECT_EQ(dizur.exitCode(), 0);
    }
    EXPECT_TRUE(readFile(preferences).contains("\"Verkstad 7\""));

    RunningProgram dizur(program);
    waitUntil([&] { return showsShell(dizur.picture()); });
    dizur.screenshot(u"3-shell"_s);
    PostMessageW(dizur.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dizur.exitCode(), 0);
}

TEST(Package, KeepsTheViewFillingTheWindow)
{
    RunningProgram dizur(program);
    EXPECT_EQ(dizur.viewArea(), dizur.clientArea());
    SendMessageW(dizur.window(), WM_FONTCHANGE, 0, 0);
    for (const QSize size : {QSize(1500, 900), QSize(760, 560)}) {
        MoveWindow(dizur.window(), 40, 30, size.width(), size.height(), TRUE);
        // The screenshot waits until the picture is still, so the areas are compared after the
        // layout has settled.
        dizur.screenshot(u"4-resized-%1"_s.arg(size.width()));
        EXPECT_EQ(dizur.viewArea(), dizur.clientArea());
    }
    PostMessageW(dizur.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dizur.exitCode(), 0);
}

TEST(Package, HoldsTheSessionBackWhileTypedInputIsUnsaved)
{
    RunningProgram dizur(program);
    waitUntil([&] { return showsShell(dizur.picture()); });
    // SendMessageW returns the window's own answer: with nothing unsaved the session may end.
    EXPECT_EQ(SendMessageW(dizur.window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);

    // "Inventera", then "Lägg in manuellt": a form whose name field takes the keyboard.
    const QImage shell = dizur.screenshot(u"5-shell"_s);
    const QSize area = dizur.clientArea().size();
    // The button is reached from the lower right corner, so the click depends on its distance from
    // there.
    dizur.click({area.width() - 80, area.height() - 43});
    waitUntil([&] { return showsDialog(dizur.picture(), shell); });
    const QImage choice = dizur.screenshot(u"6-add-choice"_s);
    dizur.click({area.width() / 2, area.height() - 120});
    waitUntil([&] { return dizur.picture() != choice; });
    const QImage form = dizur.screenshot(u"7-add-form"_s);
    dizur.type(u"R 10k"_s);
    waitUntil([&] { return dizur.picture() != form; });
    const QImage typed = dizur.screenshot(u"8-typed"_s);

    EXPECT_EQ(SendMessageW(dizur.window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    // The comparison is with the open form, not the shell, because the form may have darkened the
    // corner already.
    waitUntil([&] { return showsDialog(dizur.picture(), typed); });
    dizur.screenshot(u"9-end-session-question"_s);
    dizur.press(VK_ESCAPE);
    waitUntil([&] { return !showsDialog(dizur.picture(), typed); });

    // Once the user agrees to lose what was typed, the window closes and the program ends.
    EXPECT_EQ(SendMessageW(dizur.window(), WM_QUERYENDSESSION, 0, 0), FALSE);
    waitUntil([&] { return showsDialog(dizur.picture(), typed); });
    dizur.click(dizur.clientArea().center() + QPoint(182, 41)); // "Kasta"
    EXPECT_EQ(dizur.exitCode(), 0);
}

TEST(Package, EndsWithCodeOneWithoutTheApplication)
{
    const QString library = packaged(u"data/app.so"_s);
    movePath(library, library + u".away"_s);
    // Puts the library back even when the expectation fails; the tests that start the program need
    // it.
    const auto restore = qScopeGuard([&] { movePath(library + u".away"_s, library); });
    EXPECT_EQ(RunningProgram(program).exitCode(), 1);
}

TEST(HostArguments, BecomeUtf8OrEmpty)
{
    // The last character takes two UTF-16 units on Windows, and the pair must become one UTF-8
    // character.
    EXPECT_EQ(toUtf8(L"b c å\U0001F527"), "b c å\U0001F527");
    // One surrogate without its partner empties the whole result, not just that character. The
    // exclamation mark also ends the hexadecimal escape.
    EXPECT_EQ(toUtf8(L"unpaired \xD800!"), "");
    EXPECT_EQ(toUtf8(L""), "");
    EXPECT_EQ(toUtf8(nullptr), "");
}

} // namespace
} // namespace dizur
