/*
 * Joins the native main window to the application's view. Once the window exists, afterCreate()
 * builds the ViewController at the size of the client area and puts its native window inside; the
 * next-frame callback then shows the window. Later messages go to the view first and to
 * Win32Window when the view has not handled them.
 */
#include "host_window.h"

namespace dizur {

HostWindow::HostWindow(EngineProject project) : m_project(std::move(project)) {}

HostWindow::~HostWindow()
{
    // The base destructor would reach only its own empty beforeDestroy(), because the derived part
    // is gone by then.
    HostWindow::beforeDestroy();
}

bool HostWindow::afterCreate()
{
    if (!Win32Window::afterCreate())
        return false;

    const RECT area = clientArea();
    // Kept local until it proves to have a view, so `m_controller` is either null or fully usable.
    auto controller =
        std::make_unique<ViewController>(m_project, handle(), area.right - area.left, area.bottom - area.top);
    if (!controller->hasView())
        return false;
    m_controller = std::move(controller);

    setContent(m_controller->nativeWindow());
    // Registered before the redraw is requested, so that the frame it causes finds the callback.
    m_controller->setNextFrameCallback([](void* self) { static_cast<HostWindow*>(self)->show(); }, this);
    m_controller->forceRedraw();
    return true;
}

void HostWindow::beforeDestroy()
{
    // reset() clears the field first, so messages sent while the view goes no longer reach it.
    m_controller.reset();
}

LRESULT HostWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_controller) {
        if (const auto result = m_controller->handleWindowMessage(message, wparam, lparam))
            return *result;
        if (message == WM_FONTCHANGE)
            m_controller->reloadSystemFonts();
    }
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

} // namespace dizur
