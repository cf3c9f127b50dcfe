/*
 * Reads the user's app theme from the registry; a failed read, such as a missing or non-DWORD
 * value, counts as light.
 */
#include "platform/color_scheme.h"

#include <qt_windows.h>

namespace dizur {

bool systemPrefersDark()
{
    DWORD light = 1;
    DWORD size = sizeof light;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, LR"(Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    return status == ERROR_SUCCESS && light == 0;
}

} // namespace dizur
