/*
 * Builds the settings page from cards and acts on the two choices it handles itself, the theme and
 * the change of profile. Rows come from entry(), which is plain, or from link(), which adds a
 * chevron and a tap. Whether m_settings is for a server decides which cards and rows appear. Both
 * choices change what is stored first and call m_reload last, so that the reload comes after the
 * new state is in place.
 */
#include "screens/settings/app_settings_screen.h"

#include "screens/settings/budget_card.h"
#include "screens/settings/server_status_screen.h"
#include "screens/settings/version_card.h"
#include "services/account/session_service.h"
#include "services/account/settings_service.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

RowView entry(Icon symbol, const QString& name, const QString& description)
{
    return listRow(name).leading(symbol).subtitle(description).padding({16, 12});
}

RowView link(Icon symbol, const QString& name, const QString& description, Action open)
{
    return entry(symbol, name, description).trailing(Icon::ChevronRight).onTap(std::move(open));
}

View group(const Views& rows)
{
    // The rows bring their own padding from entry(), so the card and the column add none.
    return card(column(rows).gap(0)).padding(0);
}

View storageRow(const AppSettings& settings)
{
    if (!settings.isServer())
        return entry(
            Icon::Computer, u"Lokal lagring"_s, u"Profil: "_s + settings.displayName.value_or(u"Lokal dizur"_s));
    // The display name wins, then the user name. With neither, the first line of the subtitle is
    // empty and the server address still stands on the second.
    const QString user = settings.displayName.value_or(settings.username.value_or(QString()));
    return entry(Icon::Cloud, u"Serverlagring"_s, user + u'\n' + settings.serverUrl);
}

} // namespace

AppSettingsScreen::AppSettingsScreen(AppSettings settings, Callback<void()> reload)
    : m_settings(std::move(settings)), m_reload(std::move(reload)), m_theme(SettingsService::loadThemePreference())
{
    const RowView profile =
        entry(Icon::SwapHoriz, u"Byt lokal/server-profil"_s, u"Lokal data lämnas kvar om du byter läge."_s);
    setTitle(u"Inställningar"_s);
    // budgetCard() is called only in server mode, so a local profile never makes the card that
    // reads the budget from the server.
    setBody(scrollable().contentWidth(820).of(column().gap(12).of({
        storageCard(),
        appearanceCard(),
        onlyIf(m_settings.isServer(), maintenanceCard()),
        m_settings.isServer() ? budgetCard(m_settings) : View(),
        versionCard(m_settings),
        profile.asCard().onTap([this] { return switchProfile(); }),
    })));
}

Action AppSettingsScreen::opening(Destination destination)
{
    // The destination is copied into the action, which runs at the tap, when the argument of
    // opening() is gone.
    return [this, destination] { return go(*this, m_settings, destination); };
}

View AppSettingsScreen::storageCard()
{
    const Action openStatus = [this] { return open<ServerStatusScreen>(m_settings); };
    return group({
        storageRow(m_settings),
        onlyIf(m_settings.isServer(),
            link(Icon::Dns, u"Dizur-server"_s, u"DNS, HTTPS, API, svarstid och senaste kontakt"_s, openStatus)),
        link(Icon::OfflinePin, u"Offlinelagring"_s, u"Välj disk för bilder och bilagor · utrymme · säker flytt"_s,
            opening(to::OfflineStorage())),
        link(Icon::VideoLibrary, u"Videolagring"_s, u"Lokal råvideo, servermapp och automatisk lokal kopia"_s,
            opening(to::VideoStorage())),
    });
}

View AppSettingsScreen::appearanceCard()
{
    using enum WorkshopThemePreference;
    // The control reads m_theme and writes through changeTheme(), so a choice is stored and
    // applied, not just marked as picked.
    const auto theme =
        bound([this] { return m_theme; }, [this](WorkshopThemePreference chosen) { changeTheme(chosen); });
    const View themes = segmented(theme,
        {
            {System, u"System"_s, Icon::BrightnessAuto},
            {Light, u"Ljust"_s, Icon::LightMode},
            {Dark, u"Mörkt"_s, Icon::DarkMode},
        });
    return group({entry(Icon::Palette, u"Utseende"_s, u"Elektroniktemat finns i ljust och mörkt läge."_s),
        padded({52, 0, 16, 14}, themes)});
}

View AppSettingsScreen::maintenanceCard()
{
    return group({
        entry(Icon::CleaningServices, u"Lagerunderhåll"_s,
            u"Sällananvända verktyg för att kontrollera och städa lagret."_s),
        divider(),
        link(Icon::ContentCopy, u"Kontrollera dubbletter"_s,
            u"Hitta identiska eller liknande komponenter. Lagerplatser och saldon bevaras vid sammanslagning."_s,
            opening(to::Duplicates())),
    });
}

void AppSettingsScreen::changeTheme(WorkshopThemePreference theme)
{
    // Picking the theme already in use would otherwise save it again and reload for nothing.
    if (theme == m_theme)
        return;
    SettingsService::saveThemePreference(theme);
    m_theme = theme;
    m_reload();
}

Task<> AppSettingsScreen::switchProfile()
{
    if (!co_await confirm(*this, u"Byt lagringsläge?"_s,
            u"Detta tar bort inloggningen/valet från den här enheten. Lokal databas raderas inte."_s, u"Fortsätt"_s))
        co_return;
    // A local profile needs no secure store, so a missing one must not hold it here.
    if (const auto failure = co_await failureOf(SessionService::clear()); failure && m_settings.isServer())
        throw *failure;
    // Reached after a confirmed switch once the session is cleared, or when clearing failed for a
    // local profile. For a server profile that failure is thrown above, so the settings stay as
    // they were and no reload follows.
    SettingsService::reset();
    m_reload();
}

} // namespace dizur
