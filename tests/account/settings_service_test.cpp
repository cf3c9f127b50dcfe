/*
 * Tests what the settings, session and profile services store, read back and refuse. The tests
 * that store something do so in a Sandbox of their own, whose preferences are compared whole or
 * changed directly; the profile test only parses JSON and needs none.
 */
#include "core/build_settings.h"
#include "services/account/session_service.h"
#include "services/account/settings_service.h"
#include "services/account/user_profile.h"
#include "support/sandbox.h"

namespace dizur {

TEST(SettingsService, KeepsTheAddressAndTheThemeThroughEveryChangeOfProfile)
{
    const Sandbox sandbox;
    // With nothing stored, the address is still the built-in one, though no mode has been chosen.
    EXPECT_EQ(SettingsService::load().mode, StorageMode::Unconfigured);
    EXPECT_EQ(SettingsService::load().serverUrl, build::defaultServerUrl);
    EXPECT_EQ(SettingsService::loadThemePreference(), WorkshopThemePreference::Dark);

    SettingsService::saveThemePreference(WorkshopThemePreference::System);
    SettingsService::saveLastInventoryLocation(4);
    // The address is given with a slash at its end, and the JSON below expects it stored without
    // one.
    SettingsService::saveServer("https://verkstad.example/", {7, "maja", "Maja Lind", "admin"});
    const AppSettings signedIn = SettingsService::load();
    EXPECT_TRUE(signedIn.isServer() && signedIn.isAdmin());
    EXPECT_EQ(signedIn.workshopId(), 7);
    EXPECT_EQ(SettingsService::loadLastInventoryLocation(), 4);

    SettingsService::saveLocal("Hemma", "p1");
    // Comparing everything stored also shows what must be gone: a user id or role left from the
    // server profile would fail here. The theme and the location were saved before either profile
    // and must survive both.
    EXPECT_EQ(sandbox.preferences.all(), R"({"dizur_mode": "local", "dizur_server_url": "https://verkstad.example",
        "dizur_display_name": "Hemma", "dizur_local_profile_id": "p1", "dizur_theme_mode": "system",
        "dizur_last_inventory_location_id": 4})"_json);
    // No role is stored for the local profile, so the earlier "admin" must not linger.
    EXPECT_EQ(SettingsService::load().role, "member");

    SettingsService::reset();
    // A reset drops the location along with the profile, and keeps the address and the theme.
    EXPECT_EQ(sandbox.preferences.all(),
        R"({"dizur_server_url": "https://verkstad.example", "dizur_theme_mode": "system"})"_json);
    EXPECT_EQ(SettingsService::loadThemePreference(), WorkshopThemePreference::System);
}

TEST(SettingsService, NoticesAnotherModeServerOrUser)
{
    const Sandbox sandbox;
    // Each row changes one stored value and says whether settings loaded before that are still
    // current. A new display name leaves the account the same; a new mode, address or user id does
    // not.
    const std::tuple<QString, Json, bool> changes[] = {{"dizur_display_name", "Maja", true},
        {"dizur_mode", "Server", false}, {"dizur_server_url", "https://annan.example", false},
        {"dizur_user_id", 8, false}};
    for (const auto& [key, value, isSame] : changes) {
        // Saving again in each round undoes the change that the row before made.
        SettingsService::saveServer("https://verkstad.example", {7, "maja", "Maja Lind", "member"});
        const AppSettings settings = SettingsService::load();
        sandbox.preferences.set(key, value);
        EXPECT_EQ(SettingsService::isCurrent(settings), isSame) << key;
    }
    // The text "7" must be refused as an id, not converted to the number.
    sandbox.preferences.set("dizur_user_id", "7");
    EXPECT_EQ(errorOf([] { SettingsService::load(); }).kind(), Error::Kind::Type);
}

TEST(SessionService, OnlyARefreshTokenMakesASession)
{
    const Sandbox sandbox;
    await(SessionService::saveTokens("a", ""));
    EXPECT_FALSE(await(SessionService::hasSession()));
    await(SessionService::saveTokens("", "r"));
    EXPECT_TRUE(await(SessionService::hasSession()));
}

TEST(UserProfile, RefusesMembersOfTheWrongType)
{
    const Json user =
        R"({"id": 7, "username": "maja", "display_name": "Maja", "role": null, "simple_mode": true})"_json;
    EXPECT_EQ(UserProfile::fromJson(user).role, "member");
    // Each fault replaces one member of a good user, so nothing else can cause the error. A null
    // is refused for the display name, though the role may be null and then becomes "member".
    const JsonMember faults[] = {{"id", 7.5}, {"display_name", nullptr}, {"role", 1}, {"simple_mode", "yes"}};
    for (const auto& [key, value] : faults)
        EXPECT_EQ(errorOf([&] { UserProfile::fromJson(user.with(key, value)); }).kind(), Error::Kind::Type) << key;
}

} // namespace dizur
