// On Windows the widget is a child of the host's window, and the host's message loop drives Qt.

#include "shell/app_view.h"
#include "widgets/kit/window.h"

#include <QWidget>
#include <qpa/qplatformfontdatabase.h>

#include <qt_windows.h>

namespace dizur {
namespace {

void* nativeWindow(DizurView* view)
{
    return reinterpret_cast<void*>(view->widget->winId());
}

void later(DizurView* view, void (*step)(DizurView*))
{
    QMetaObject::invokeMethod(view->widget.get(), [=] { step(view); }, Qt::QueuedConnection);
}

void setNextFrameCallback(DizurView* view, void (*callback)(void*), void* context)
{
    view->nextFrameCallback = callback;
    view->nextFrameContext = context;
}

// Windows asks no hidden window to paint, so this frame is drawn off screen. It leaves layouts and glyphs ready, and
// the window is filled as soon as it appears.
void drawFrame(DizurView* view)
{
    view->widget->grab();
    if (const auto callback = std::exchange(view->nextFrameCallback, nullptr))
        callback(view->nextFrameContext);
    view->widget->update();
}

void reloadSystemFonts(DizurView* view)
{
    QPlatformFontDatabase::repopulateFontDatabase();
    view->widget->update();
}

void fillParent(DizurView* view)
{
    const auto window = static_cast<HWND>(nativeWindow(view));
    RECT area{};
    if (GetClientRect(GetParent(window), &area) && !IsRectEmpty(&area))
        MoveWindow(window, 0, 0, area.right, area.bottom, TRUE);
}

void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            return;
    }
}

/// Whether the session may end now, as at a shutdown or a log-off. Input that has not been saved holds it back, with a
/// reason that Windows shows beside the program, and the window asks what its close asks: once the user agrees, the
/// window closes, and the user ends the session again.
bool mayEndSession(DizurView* view)
{
    const HWND host = GetParent(static_cast<HWND>(nativeWindow(view)));
    const auto* window = dynamic_cast<const Window*>(view->widget.get());
    if (!window || !window->holdsUnsavedInput()) {
        ShutdownBlockReasonDestroy(host);
        return true;
    }
    ShutdownBlockReasonCreate(host, L"Dizur har ändringar som inte är sparade.");
    // Windows waits for this answer, so the question comes after it, as the window's close asks it.
    PostMessageW(host, WM_CLOSE, 0, 0);
    return false;
}

bool handleWindowMessage(DizurView* view, unsigned message, uintptr_t, intptr_t, intptr_t* result)
{
    switch (message) {
    case WM_CLOSE:
        // A widget that ignores its close event keeps the window open, as it would on its own.
        *result = 0;
        return !view->widget->close();
    case WM_QUERYENDSESSION: *result = mayEndSession(view) ? TRUE : FALSE; return true;
    case WM_DPICHANGED:
        // The host resizes the view for the new monitor, and Qt then scales that size once more.
        later(view, fillParent);
        return false;
    case WM_MOVE:
    case WM_NCLBUTTONDOWN:
        // Qt does not see the host's frame, so an open menu would stay behind.
        closePopups();
        return false;
    default: return false;
    }
}

} // namespace

void attachToHost(DizurView& view, void* parentWindow, QSize size)
{
    QWidget& widget = *view.widget;
    widget.setWindowFlag(Qt::FramelessWindowHint);
    widget.setProperty("_q_embedded_native_parent_handle", QVariant::fromValue(reinterpret_cast<WId>(parentWindow)));
    widget.winId();
    widget.setGeometry(QRect(QPoint(0, 0), size / widget.devicePixelRatio()));
    // Once the user has agreed to close, the host's window is closed again; this time the widget lets it go.
    if (auto* window = dynamic_cast<Window*>(&widget)) {
        window->setCloser([&view] { PostMessageW(GetParent(static_cast<HWND>(nativeWindow(&view))), WM_CLOSE, 0, 0); });
    }
    widget.show();
}

void addHostOperations(DizurAppInterface& app)
{
    app.nativeWindow = nativeWindow;
    app.setNextFrameCallback = setNextFrameCallback;
    app.forceRedraw = [](DizurView* view) { later(view, drawFrame); };
    app.reloadSystemFonts = reloadSystemFonts;
    app.handleWindowMessage = handleWindowMessage;
}

} // namespace dizur
