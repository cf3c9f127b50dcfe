/*
 * Prepares what the program needs before its window opens: a console for debug output, and the
 * command line as UTF-8 words.
 */
#include "startup.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <ios>

namespace dizur {

// The application library uses the same C runtime, so its streams follow these.
void attachDebugConsole()
{
    // This fails when the process already has a console, and the streams then stay as they are.
    if (!AllocConsole())
        return;
    if (!std::freopen("CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (!std::freopen("CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

std::vector<std::string> argumentsFromCommandLine()
{
    int count = 0;
    // The words lie in one block that LocalFree() releases below, so they are converted to strings
    // of their own first.
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words)
        return {};

    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(words[i]));
    LocalFree(words);
    return arguments;
}

std::string toUtf8(const wchar_t* text)
{
    if (!text)
        return {};
    // With an explicit length no terminator is converted, so the measured size is exactly that of
    // the text.
    const int length = static_cast<int>(wcsnlen(text, UNICODE_STRING_MAX_CHARS));
    const auto convert = [&](char* buffer, int size) {
        return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, buffer, size, nullptr, nullptr);
    };

    // The first call only measures: "å" is one UTF-16 unit but gives 2. Invalid text gives 0 and
    // ends as an empty string.
    const int size = convert(nullptr, 0);
    std::string utf8(size, '\0');
    if (size == 0 || convert(utf8.data(), size) == 0)
        return {};
    return utf8;
}

} // namespace dizur
