#pragma once

#include "shell/app_interface.h"

#include <QApplication>

#include <memory>

/// The application as a host program holds it: Qt, and the one widget that is all of Dizur.
struct DizurView {
    DizurView();
    ~DizurView();

    // The command line is kept from Qt, which would act on arguments such as -style and -platform.
    char programName[6] = "dizur";
    char* argv[2] = {programName, nullptr};
    int argc = 1;
    QApplication application{argc, argv};
    std::unique_ptr<QWidget> widget;

    void (*nextFrameCallback)(void* context) = nullptr;
    void* nextFrameContext = nullptr;
};

namespace dizur {

/// Readies the widget for the host's way of showing it. Written once for each system.
void attachToHost(DizurView& view, void* parentWindow, QSize size);

/// Fills in the operations that only this system's host has.
void addHostOperations(DizurAppInterface& app);

/// Puts a top-level window at `origin`, moved into the free area of the screen there and made smaller where it would
/// run past an edge of it.
void placeFirstWindow(QWidget& window, QPoint origin);

} // namespace dizur
