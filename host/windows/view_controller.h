#pragma once

#include "shell/app_interface.h"

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dizur {

/// Where the application lies and what it is started with.
struct EngineProject {
    /// `dataFolder` is relative to the folder of the program, wherever that was started from.
    explicit EngineProject(const std::filesystem::path& dataFolder);

    std::filesystem::path applicationLibrary;
    std::vector<std::string> arguments;
};

/// Loads the application library and owns its view. Destroying it ends the application.
class ViewController {
public:
    ViewController(const EngineProject& project, HWND parent, int width, int height);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    /// False when the library could not be loaded or started; nothing else may be called then.
    bool hasView() const { return m_view != nullptr; }

    HWND nativeWindow() const;
    void setNextFrameCallback(void (*callback)(void* context), void* context);
    void forceRedraw();
    void reloadSystemFonts();
    /// The result of a top-level window's message, when the view has handled it.
    std::optional<LRESULT> handleWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);

private:
    const DizurAppInterface* m_app = nullptr;
    DizurView* m_view = nullptr;
};

} // namespace dizur
