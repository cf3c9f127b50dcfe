#pragma once

// What the application library `data/app.so` offers its host program. Plain C types only: the
// hosts include this header and nothing else of the application, and know nothing of Qt.

#include <stdint.h>

extern "C" {

/// The running application with its one view. A process has one at a time.
struct DizurView;

struct DizurAppInterface {
    /// Starts the application with a hidden view, or returns null. The arguments are UTF-8, without
    /// the program's name. On Windows the view is made a child of `parentWindow` and its size is in
    /// physical pixels; elsewhere `parentWindow` is null.
    DizurView* (*createView)(
        const char* const* arguments, int argumentCount, void* parentWindow, int width, int height);

    /// Ends the view and the application.
    void (*destroyView)(DizurView* view);

#ifdef _WIN32
    /// The view's window handle.
    void* (*nativeWindow)(DizurView* view);

    /// Calls `callback(context)` once, from the message loop, when the next frame has been drawn.
    void (*setNextFrameCallback)(DizurView* view, void (*callback)(void* context), void* context);

    /// Draws a frame soon, even while the window is hidden.
    void (*forceRedraw)(DizurView* view);

    void (*reloadSystemFonts)(DizurView* view);

    /// Offers the view a message of the top-level window. True means handled, with `*result` set.
    bool (*handleWindowMessage)(DizurView* view, unsigned message, uintptr_t wparam, intptr_t lparam, intptr_t* result);
#else
    /// Shows the view as a top-level window and returns the exit code once it has been closed.
    int (*runWindow)(DizurView* view, const char* title, int x, int y);
#endif
};

/// The library's only exported function, which the host looks up by this name.
#define DIZUR_APP_ENTRY "dizurAppInterface"
typedef const DizurAppInterface* (*DizurAppEntry)(void);
}
