/*
 * Maps the account settings, the theme and the last inventory location to keys in the preferences
 * store. Nothing is cached here, so load() sees what was last stored, and isCurrent() can tell
 * whether the account has changed since a caller took its copy. The two save functions and reset()
 * each pass their changes in a single setAll() call, with null for what is to be forgotten.
 */
#include "services/account/settings_service.h"

#include "core/address.h"
#include "core/build_settings.h"
#include "platform/preferences.h"
#include "services/account/user_profile.h"

namespace dizur {
namespace {

constexpr auto modeKey = "dizur_mode";
constexpr auto serverUrlKey = "dizur_server_url";
constexpr auto userIdKey = "dizur_user_id";
constexpr auto usernameKey = "dizur_username";
constexpr auto displayNameKey = "dizur_display_name";
constexpr auto roleKey = "dizur_role";
constexpr auto localProfileKey = "dizur_local_profile_id";
constexpr auto lastLocationKey = "dizur_last_inventory_location_id";
constexpr auto themeKey = "dizur_theme_mode";

/// In the order of WorkshopThemePreference.
const QStringList themeNames = {u"system"_s, u"light"_s, u"dark"_s};

/// A value of another type is an error rather than a missing one: the settings are damaged, and must not be replaced.
std::optional<QString> storedText(const Json& value)
{
    return value.isNull() ? std::nullopt : std::optional(value.asString());
}

StorageMode modeNamed(const std::optional<QString>& name)
{
    // A missing name equals neither text, so it ends as Unconfigured, just like an unknown one.
    if (name == u"local"_s)
        return StorageMode::Local;
    return name == u"server"_s ? StorageMode::Server : StorageMode::Unconfigured;
}

} // namespace

AppSettings SettingsService::load()
{
    const Json stored = Preferences::get().all();
    // Only the server address and the role have a default. The other fields stay empty when
    // missing, so that callers can tell that there is no identity.
    return {
        .mode = modeNamed(storedText(stored[modeKey])),
        .serverUrl = storedText(stored[serverUrlKey]).value_or(build::defaultServerUrl),
        .userId = stored[userIdKey].isNull() ? std::nullopt : std::optional(stored[userIdKey].asInt()),
        .username = storedText(stored[usernameKey]),
        .displayName = storedText(stored[displayNameKey]),
        .role = storedText(stored[roleKey]).value_or(u"member"_s),
        .localProfileId = storedText(stored[localProfileKey]),
    };
}

void SettingsService::saveServer(const QString& serverUrl, const UserProfile& user)
{
    // The local profile's id is left as it is; isSameAccount() ignores it in server mode.
    Preferences::get().setAll(Json::object({{modeKey, "server"}, {serverUrlKey, withoutTrailingSlash(serverUrl)},
        {userIdKey, user.id}, {usernameKey, user.username}, {displayNameKey, user.displayName}, {roleKey, user.role}}));
}

void SettingsService::saveLocal(const QString& displayName, const QString& localProfileId)
{
    // The nulls clear the server identity, so load() then finds no user id and falls back to
    // "member" for the role. The server address is not touched.
    Preferences::get().setAll(Json::object({{modeKey, "local"}, {localProfileKey, localProfileId},
        {displayNameKey, displayName}, {userIdKey, nullptr}, {usernameKey, nullptr}, {roleKey, nullptr}}));
}

void SettingsService::reset()
{
    Json removed;
    for (const char* key : {modeKey, userIdKey, usernameKey, displayNameKey, roleKey, localProfileKey, lastLocationKey})
        removed.set(key, nullptr);
    Preferences::get().setAll(removed);
}

bool SettingsService::isCurrent(const AppSettings& settings)
{
    // Compares with a fresh read, so a copy held across a long task is checked against the account
    // stored now.
    return load().isSameAccount(settings);
}

void SettingsService::requireCurrent(const AppSettings& settings, const QString& message)
{
    if (!isCurrent(settings))
        throw Error::state(message);
}

WorkshopThemePreference SettingsService::loadThemePreference()
{
    const qsizetype index = themeNames.indexOf(Preferences::get().getString(themeKey).value_or(QString()));
    // A missing or unknown name gives index -1 and thus Dark, not System. "light" is at index 1,
    // which is WorkshopThemePreference::Light.
    return index < 0 ? WorkshopThemePreference::Dark : WorkshopThemePreference(index);
}

void SettingsService::saveThemePreference(WorkshopThemePreference preference)
{
    // The enum's value is the index, so a new preference needs its name at the same place in
    // themeNames, or at() is out of range.
    Preferences::get().set(themeKey, themeNames.at(qsizetype(preference)));
}

std::optional<Id> SettingsService::loadLastInventoryLocation()
{
    return Preferences::get().getInt(lastLocationKey);
}

void SettingsService::saveLastInventoryLocation(std::optional<Id> location)
{
    Preferences::get().set(lastLocationKey, location);
}

} // namespace dizur
