// The `dizur` program on Windows: opens the main window and runs the message loop. All of the
// application lives in `data\app.so`.

#include "host_window.h"
#include "startup.h"

#include <objbase.h>

#include <cstdlib>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        dizur::attachDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    dizur::EngineProject project(L"data");
    project.arguments = dizur::argumentsFromCommandLine();

    dizur::HostWindow window(project);
    if (!window.create(L"Dizur", {10, 10}, {1280, 720}))
        return EXIT_FAILURE;
    window.setQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return EXIT_SUCCESS;
}
