/*
 * Wraps one native top-level window and routes its messages to a C++ object. create() passes the
 * object along with the creation call, windowProcedure() stores it in the window at WM_NCCREATE,
 * and later messages reach the virtual handleMessage() through it. Closing can start from
 * destroy() or from Windows, and both ways meet in destroy(), which therefore has to bear being
 * entered twice. All windows share one window class, registered on first use and removed with the
 * last object. The counters behind this are plain variables, so the windows belong on one thread.
 */
#include "win32_window.h"

#include "resource.h"

#include <algorithm>
#include <dwmapi.h>
#include <shellscalingapi.h>

namespace dizur {
namespace {

constexpr wchar_t windowClassName[] = L"DIZUR_HOST_WINDOW";
constexpr DWORD useImmersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE, which older headers lack

// Counts Win32Window objects, not native windows, so an object whose window is closed still keeps
// the class registered.
int livingWindows = 0;
bool classRegistered = false;

void registerWindowClass(WNDPROC procedure)
{
    if (classRegistered)
        return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = windowClassName;
    RegisterClassW(&windowClass);
    classRegistered = true;
}

void unregisterWindowClass()
{
    UnregisterClassW(windowClassName, GetModuleHandleW(nullptr));
    classRegistered = false;
}

// Takes the monitor nearest to the point, so a point outside every screen works too. If the query
// fails, the scale becomes 1.
UINT dpiNear(POINT point)
{
    UINT horizontal = 0;
    UINT vertical = 0;
    const HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &horizontal, &vertical)))
        return USER_DEFAULT_SCREEN_DPI;
    return horizontal;
}

/// Moves the window into the free area of the monitor nearest to `origin`, and makes it smaller where it would run past
/// an edge of that area, as on a small screen or beside a large taskbar.
RECT withinWorkArea(POINT origin, RECT window)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST), &info))
        return window;
    const RECT& work = info.rcWork;
    // The size is limited before the position, so the upper bound of each clamp cannot fall below
    // the lower one. In a work area of 1366 by 728 from 0,0, a window of 1280 by 720 at 10,10
    // keeps its size and its left edge, but its top moves to 728 - 720 = 8.
    const LONG width = std::min(window.right - window.left, work.right - work.left);
    const LONG height = std::min(window.bottom - window.top, work.bottom - work.top);
    const LONG left = std::clamp(window.left, work.left, work.right - width);
    const LONG top = std::clamp(window.top, work.top, work.bottom - height);
    return {left, top, left + width, top + height};
}

void enableNonClientDpiScaling(HWND window)
{
    const HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    // Looked up by name at run time, so a system library without this function only means that the
    // step is skipped.
    if (auto* enable = reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")))
        reinterpret_cast<BOOL(WINAPI*)(HWND)>(enable)(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window()
{
    ++livingWindows;
}

Win32Window::~Win32Window()
{
    // Counted down before destroy(), which removes the window class when it finds the count at
    // zero.
    --livingWindows;
    destroy();
}

bool Win32Window::create(const std::wstring& title, POINT origin, SIZE size)
{
    // This object is itself counted, so replacing its window leaves the class registered.
    destroy();
    registerWindowClass(windowProcedure);

    // At 144 DPI the scale is 1.5: an origin of 10,10 and a size of 1280 by 720 become 15,15 and
    // 1920 by 1080 physical pixels.
    const double scale = dpiNear(origin) / double(USER_DEFAULT_SCREEN_DPI);
    const auto scaled = [scale](LONG logical) { return static_cast<LONG>(logical * scale); };
    const RECT place = withinWorkArea(origin,
        {scaled(origin.x), scaled(origin.y), scaled(origin.x) + scaled(size.cx), scaled(origin.y) + scaled(size.cy)});
    // `this` comes back in WM_NCCREATE, so `m_window` is already set when this call returns.
    const HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, place.left, place.top,
        place.right - place.left, place.bottom - place.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;

    applyTitleBarTheme(window);
    return afterCreate();
}

bool Win32Window::show()
{
    // ShowWindow() returns whether the window was visible before, so the first showing gives
    // false.
    return ShowWindow(m_window, SW_SHOWNORMAL);
}

void Win32Window::destroy()
{
    beforeDestroy();
    m_content = nullptr;
    if (m_window) {
        // DestroyWindow() sends WM_DESTROY before it returns, and handleMessage() then calls
        // destroy() again. That inner call finds `m_window` null and does not come here.
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (livingWindows == 0)
        unregisterWindowClass();
}

void Win32Window::setContent(HWND child)
{
    m_content = child;
    // The parent is set before the size, because a child is placed in its parent's client
    // coordinates.
    SetParent(child, m_window);
    fitContent();
    SetFocus(child);
}

RECT Win32Window::clientArea() const
{
    RECT area{};
    GetClientRect(m_window, &area);
    return area;
}

void Win32Window::fitContent()
{
    const RECT area = clientArea();
    MoveWindow(m_content, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Messages that come before this one find no stored object and get the default treatment. This
    // one goes on to DefWindowProcW() as well, whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->m_window = window;
    } else if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->handleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Windows is already destroying the window, so the handle is cleared to keep destroy()
        // from doing it again.
        m_window = nullptr;
        destroy();
        if (m_quitWhenClosed)
            PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // A minimised window has no client area. Laying the view out for that would lose its scroll positions.
        if (m_content && wparam != SIZE_MINIMIZED)
            fitContent();
        return 0;
    case WM_ACTIVATE:
        // Activation gives the focus to the top-level window, so it is handed on to the content,
        // which takes the keys.
        if (m_content && LOWORD(wparam) != WA_INACTIVE)
            SetFocus(m_content);
        return 0;
    case WM_DPICHANGED: {
        // Windows suggests a rectangle that suits the new DPI. The change of size brings a
        // WM_SIZE, which refits the content.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
            suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED: applyTitleBarTheme(window); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

void Win32Window::applyTitleBarTheme(HWND window)
{
    DWORD light = 0;
    DWORD size = sizeof light;
    // If the setting cannot be read, the title bar is left as it is.
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size)
        != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0;
    DwmSetWindowAttribute(window, useImmersiveDarkMode, &dark, sizeof dark);
}

} // namespace dizur
