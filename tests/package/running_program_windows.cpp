/*
 * Drives a child process from outside through the Win32 API. Most methods go through window(),
 * which waits for the window to be visible, so a caller need not wait after the constructor.
 * Pictures are copied from the screen and input is sent to the system, not to the window, so
 * whatever covers the window or holds the focus takes part. screenshot() and the tests poll
 * picture() to learn when the program has reacted.
 */
#include "package/running_program.h"

#include "core/files.h"
#include "support/testing.h"

#include <QElapsedTimer>

namespace dizur {
namespace {

// A RECT's right and bottom lie just outside it, so their difference from left and top is the
// size: 10 to 1290 gives 1280.
QRect toQRect(const RECT& rect)
{
    return {int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top)};
}

void sendKey(WORD key, DWORD flags)
{
    INPUT input{.type = INPUT_KEYBOARD};
    input.ki = {.wVk = key, .wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)), .dwFlags = flags};
    SendInput(1, &input, sizeof input);
}

} // namespace

RunningProgram::RunningProgram(const QString& path, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Windows' own folder stays as the search path, while the folders of a development setup are
    // gone.
    environment.insert(u"PATH"_s, qEnvironmentVariable("SystemRoot"));
    // The filter takes names that hold "QT_" anywhere, such as a plugin path that would lead the
    // program to another Qt.
    for (const QString& name : environment.keys().filter(u"QT_"_s))
        environment.remove(name);
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(QDir::tempPath());
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(path, arguments);
}

HWND RunningProgram::window()
{
    waitUntil([this] {
        // The lookup goes by title alone, so another window called "Dizur" would be taken instead.
        // Once found, the handle is kept.
        if (!m_window)
            m_window = FindWindowW(nullptr, L"Dizur");
        return IsWindowVisible(m_window);
    });
    return m_window;
}

QRect RunningProgram::clientArea()
{
    RECT area{};
    GetClientRect(window(), &area);
    return toQRect(area);
}

QRect RunningProgram::viewArea()
{
    RECT area{};
    GetWindowRect(GetWindow(window(), GW_CHILD), &area);
    // The rectangle is converted as two points, from screen coordinates to those of the client
    // area.
    MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&area), 2);
    return toQRect(area);
}

QImage RunningProgram::picture()
{
    const QSize size = clientArea().size();
    POINT origin{};
    ClientToScreen(window(), &origin);

    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.width(), size.height());
    SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, size.width(), size.height(), screen, origin.x, origin.y, SRCCOPY);
    // The bitmap must no longer be selected into a device context when its pixels are read below.
    // Deleting the context leaves the bitmap alive, so it is deleted separately.
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    QImage image = QImage::fromHBITMAP(bitmap).convertToFormat(QImage::Format_RGB32);
    DeleteObject(bitmap);
    return image;
}

QImage RunningProgram::screenshot(const QString& name)
{
    constexpr int stillMs = 300; // shorter than a blink of the caret
    QImage latest;
    QElapsedTimer still;
    waitUntil([&] {
        // The first picture differs from the empty image, which starts the timer; each later
        // change starts it again.
        if (const QImage now = picture(); now != latest) {
            latest = now;
            still.start();
        }
        return still.hasExpired(stillMs);
    });
    EXPECT_TRUE(latest.save(joinPath(qEnvironmentVariable("DIZUR_SCREENSHOTS"), name + u".png"_s)));
    return latest;
}

void RunningProgram::click(QPoint inClientArea)
{
    POINT point{inClientArea.x(), inClientArea.y()};
    ClientToScreen(window(), &point);
    SetCursorPos(point.x, point.y);
    for (const DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
        INPUT input{.type = INPUT_MOUSE};
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    }
}

void RunningProgram::press(WORD key, WORD modifier)
{
    if (modifier)
        sendKey(modifier, 0);
    sendKey(key, 0);
    sendKey(key, KEYEVENTF_KEYUP);
    if (modifier)
        sendKey(modifier, KEYEVENTF_KEYUP);
}

void RunningProgram::type(const QString& text)
{
    for (const QChar character : text) {
        // The low byte is the key and bit 0 of the high byte says whether Shift is needed: on a
        // common layout "V" is the V key with Shift. The result follows the active keyboard
        // layout.
        const SHORT key = VkKeyScanW(character.unicode());
        press(LOBYTE(key), HIBYTE(key) & 1 ? VK_SHIFT : 0);
    }
}

int RunningProgram::exitCode()
{
    waitUntil([this] { return m_process.state() == QProcess::NotRunning; });
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace dizur
