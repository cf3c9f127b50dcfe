#pragma once

#include "widgets/kit/page.h"
#include "widgets/navigation/destinations.h"

namespace dizur {

/// Where the data lies and for whom, the theme, the AI's cost limits, the version, and the way to another profile.
class AppSettingsScreen : public Page {
public:
    AppSettingsScreen(AppSettings settings, Callback<void()> reload);

private:
    View storageCard();
    View appearanceCard();
    View maintenanceCard();
    Action opening(Destination destination);

    void changeTheme(WorkshopThemePreference theme);
    Task<> switchProfile();

    AppSettings m_settings;
    Callback<void()> m_reload;
    WorkshopThemePreference m_theme;
};

} // namespace dizur
