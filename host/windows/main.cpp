// The `dizur` program on Windows: opens the main window and runs the message loop. All of the
// application lives in `data\app.so`.

#include "host_window.h"
#include "startup.h"

#include <objbase.h>

#include <cstdio>
#include <cstdlib>

namespace {

int run()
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

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    const int exitCode = run();

    // The application has ended in good order by now. An ordinary exit would stop the remaining threads wherever they
    // are and then clean up MinGW's runtime, which waits for ever if one of them held its thread-storage lock.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    return exitCode;
}
