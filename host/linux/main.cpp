// The `dizur` program on Linux: loads `data/app.so` from beside itself and runs its window.

#include "shell/app_interface.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The entry point is called here, and its table of functions is all that main() gets. The library
// handle is not kept, and the library stays loaded until the process ends.
const DizurAppInterface* loadApplication()
{
    std::error_code error;
    // The link names the running program, so the library is found whatever the working directory
    // is. With an error code given, failure yields an empty path instead of an exception.
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        std::fprintf(stderr, "dizur: cannot find its own folder: %s\n", error.message().c_str());
        return nullptr;
    }

    void* library = dlopen((folder / "data" / "app.so").c_str(), RTLD_LAZY);
    void* entry = library ? dlsym(library, DIZUR_APP_ENTRY) : nullptr;
    if (!entry) {
        // dlopen() and dlsym() both leave their reason in dlerror(), so one message serves either
        // failure.
        std::fprintf(stderr, "dizur: %s\n", dlerror());
        return nullptr;
    }
    return reinterpret_cast<DizurAppEntry>(entry)();
}

} // namespace

int main(int argc, char** argv)
{
    const DizurAppInterface* app = loadApplication();
    // A null `app` gives a null view, so both failures leave through the check below.
    DizurView* view = app ? app->createView(argv + 1, argc - 1, nullptr, 1280, 720) : nullptr;
    if (!view)
        return EXIT_FAILURE;

    const int exitCode = app->runWindow(view, "Dizur", 10, 10);
    app->destroyView(view);
    return exitCode;
}
