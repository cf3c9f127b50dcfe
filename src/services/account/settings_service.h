#pragma once

#include "services/account/app_settings.h"

namespace dizur {

struct UserProfile;

/// Reads and writes the settings in the preferences store, anew each time; its failures reach the caller.
class SettingsService {
public:
    static AppSettings load();

    static void saveServer(const QString& serverUrl, const UserProfile& user);
    static void saveLocal(const QString& displayName, const QString& localProfileId);
    /// Forgets the mode, the identity and the last location. The server address and the theme stay.
    static void reset();

    /// Whether the stored account is still that of `settings`.
    static bool isCurrent(const AppSettings& settings);
    /// A state error with `message` unless it is.
    static void requireCurrent(const AppSettings& settings, const QString& message);

    static WorkshopThemePreference loadThemePreference();
    static void saveThemePreference(WorkshopThemePreference preference);

    static std::optional<Id> loadLastInventoryLocation();
    static void saveLastInventoryLocation(std::optional<Id> location);
};

} // namespace dizur
