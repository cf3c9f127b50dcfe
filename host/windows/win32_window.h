#pragma once

#include <windows.h>

#include <string>

namespace dizur {

/// A DPI-aware top-level window whose client area is filled by one child window.
class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    /// Creates the window, hidden, in place of any earlier one. Origin and size are in logical pixels.
    bool create(const std::wstring& title, POINT origin, SIZE size);
    bool show();
    void destroy();

    void setContent(HWND child);
    RECT clientArea() const;
    HWND handle() const { return m_window; }

    /// When on, destroying the window ends the message loop.
    void setQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }

protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    /// Runs once the window exists; false makes create() fail.
    virtual bool afterCreate() { return true; }
    virtual void beforeDestroy() {}

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    /// Matches the title bar to the system's app theme, not to the application's own.
    static void applyTitleBarTheme(HWND window);
    void fitContent();

    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_content = nullptr;
};

} // namespace dizur
