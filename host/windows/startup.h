#pragma once

#include <string>
#include <vector>

namespace dizur {

/// Creates a console and routes standard output and standard error to it.
void attachDebugConsole();

/// The program's arguments as UTF-8, without its own path.
std::vector<std::string> argumentsFromCommandLine();

/// Empty for null, and for text that is not valid UTF-16.
std::string toUtf8(const wchar_t* text);

} // namespace dizur
