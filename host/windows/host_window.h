#pragma once

#include "view_controller.h"
#include "win32_window.h"

#include <memory>

namespace dizur {

/// The main window: filled with the application's view, and shown once that has drawn its first frame.
class HostWindow : public Win32Window {
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool afterCreate() override;
    void beforeDestroy() override;

private:
    EngineProject m_project;
    std::unique_ptr<ViewController> m_controller;
};

} // namespace dizur
