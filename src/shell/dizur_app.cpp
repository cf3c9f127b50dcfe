#include "shell/dizur_app.h"

#include "platform/color_scheme.h"
#include "screens/account/session_expired_screen.h"
#include "screens/account/setup_screen.h"
#include "services/account/session_service.h"
#include "services/account/settings_service.h"
#include "shell/desktop_shell.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/project_consumption.h"

namespace dizur {

DizurApp::DizurApp()
{
    setWindowTitle(u"Dizur"_s);
    onForeground([this] { applyTheme(); }); // the system's choice may have changed meanwhile
}

Task<> DizurApp::reload()
{
    co_await nextTurn();
    co_await bootstrap();
}

void DizurApp::applyTheme()
{
    using enum WorkshopThemePreference;
    const WorkshopThemePreference preference = SettingsService::loadThemePreference();
    WorkshopTheme::setDark(preference == System ? systemPrefersDark() : preference == Dark);
}

Task<> DizurApp::bootstrap()
{
    const int ticket = m_bootstraps.next();
    const Callback<void()> reloadLater = [this] { run(reload()); };
    setContent([] { return loadingState(); });
    try {
        applyTheme();
        const AppSettings settings = SettingsService::load();
        ProjectConsumptionContext::enterAccount(settings);
        const bool hasSession = !settings.isServer() || co_await SessionService::hasSession();
        if (!m_bootstraps.isCurrent(ticket))
            co_return;
        const QString account = settings.serverUrl + u'\n' + settings.username.value_or(QString());
        if (hasSession || m_loggedOutAccount != account)
            m_loggedOutAccount.reset();
        // Logged out, the shell shows the offline copies, and offers the login where a screen needs the server.
        const Callback<void()> withoutLogin = [this, account, reloadLater] {
            m_loggedOutAccount = account;
            reloadLater();
        };
        setContent([&]() -> View {
            if (settings.mode == StorageMode::Unconfigured)
                return new SetupScreen(reloadLater);
            if (!hasSession && !m_loggedOutAccount)
                return new SessionExpiredScreen(settings, reloadLater, withoutLogin);
            return new DesktopShell(settings, reloadLater);
        });
    } catch (const Error& error) {
        setContent([&] { return errorState(u"Kunde inte läsa inställningarna: "_s + error.message(), reloadLater); });
    }
}

} // namespace dizur
