/*
 * Finds and loads the application library, then passes the host's calls on to it through its table
 * of functions. The constructor loads the library and creates the view, and both can fail without
 * an exception. The forwarding methods use the table and the view unchecked, so hasView() must be
 * true before they are called.
 */
#include "view_controller.h"

namespace dizur {
namespace {

// Taken from the program's own path, so the working directory plays no part.
std::filesystem::path programFolder()
{
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    // The call returns the number of characters written, without the terminator, and the buffer is
    // cut to that. A failure returns 0 and so gives an empty path.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return std::filesystem::path(path).parent_path();
}

// The library is never freed: threads that it has started may run until the process ends.
const DizurAppInterface* loadApplication(const std::filesystem::path& path)
{
    const HMODULE library = LoadLibraryW(path.c_str());
    auto* entry = library ? reinterpret_cast<void*>(GetProcAddress(library, DIZUR_APP_ENTRY)) : nullptr;
    return entry ? reinterpret_cast<DizurAppEntry>(entry)() : nullptr;
}

} // namespace

EngineProject::EngineProject(const std::filesystem::path& dataFolder)
    : applicationLibrary(programFolder() / dataFolder / L"app.so")
{
}

ViewController::ViewController(const EngineProject& project, HWND parent, int width, int height)
    : m_app(loadApplication(project.applicationLibrary))
{
    // The view stays null too, which is what hasView() reports.
    if (!m_app)
        return;
    // These pointers borrow the strings in `project`, and the array ends with this constructor, so
    // both are good only during createView().
    std::vector<const char*> arguments;
    for (const std::string& argument : project.arguments)
        arguments.push_back(argument.c_str());
    m_view = m_app->createView(arguments.data(), static_cast<int>(arguments.size()), parent, width, height);
}

ViewController::~ViewController()
{
    // A view exists only if the table was loaded, so this one check covers both pointers.
    if (m_view)
        m_app->destroyView(m_view);
}

HWND ViewController::nativeWindow() const
{
    return static_cast<HWND>(m_app->nativeWindow(m_view));
}

void ViewController::setNextFrameCallback(void (*callback)(void*), void* context)
{
    m_app->setNextFrameCallback(m_view, callback, context);
}

void ViewController::forceRedraw()
{
    m_app->forceRedraw(m_view);
}

void ViewController::reloadSystemFonts()
{
    m_app->reloadSystemFonts(m_view);
}

std::optional<LRESULT> ViewController::handleWindowMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    intptr_t result = 0;
    // Zero is a valid message result, so whether the view handled the message is reported
    // separately from `result`.
    if (m_app->handleWindowMessage(m_view, message, wparam, lparam, &result))
        return result;
    return std::nullopt;
}

} // namespace dizur
