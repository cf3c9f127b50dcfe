#include "shell/dizur_app.h"

#include "platform/color_scheme.h"
#include "platform/preferences.h"
#include "screens/account/session_expired_screen.h"
#include "screens/account/setup_screen.h"
#include "services/account/session_service.h"
#include "services/account/settings_service.h"
#include "shell/desktop_shell.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/project_consumption.h"

#include <QDir>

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
    WorkshopThemePreference preference = System;
    try {
        preference = SettingsService::loadThemePreference();
    } catch (const Error&) {
        // Settings that cannot be read are reported once, by the start; the theme follows the system meanwhile.
    }
    WorkshopTheme::setDark(preference == System ? systemPrefersDark() : preference == Dark);
}

Task<> DizurApp::startAfresh()
{
    const QString kept = Preferences::get().setAsideDamaged();
    co_await reload();
    showMessage(u"Den skadade inställningsfilen ligger kvar oförändrad som "_s + QDir::toNativeSeparators(kept) + u'.',
        u"Stäng"_s, {}, true);
}

Task<> DizurApp::bootstrap()
{
    const int ticket = m_bootstraps.next();
    // A screen that it replaces outlives it, and may call these after the window has gone.
    const Callback<void()> reloadLater = [self = QPointer(this)] {
        if (self)
            self->run(self->reload());
    };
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
        const Callback<void()> withoutLogin = [self = QPointer(this), account, reloadLater] {
            if (self)
                self->m_loggedOutAccount = account;
            reloadLater();
        };
        setContent([&]() -> View {
            if (settings.mode == StorageMode::Unconfigured)
                return new SetupScreen(reloadLater);
            if (!hasSession && !m_loggedOutAccount)
                return new SessionExpiredScreen(settings, reloadLater, withoutLogin);
            return new DesktopShell(settings, reloadLater);
        });
    } catch (const DamagedPreferences& error) {
        const Action afresh = [this] { return startAfresh(); };
        setContent([&] {
            return errorState(u"Kunde inte läsa inställningarna: "_s + error.message()
                    + u". Lägg tillbaka filen från en säkerhetskopia och välj Försök igen, eller lägg undan den och "
                      u"börja om med nya inställningar."_s,
                reloadLater, u"Försök igen"_s, outlinedButton(u"Lägg undan och börja om"_s, Icon::RestartAlt, afresh));
        });
    } catch (const Error& error) {
        setContent([&] { return errorState(u"Kunde inte läsa inställningarna: "_s + error.message(), reloadLater); });
    }
}

} // namespace dizur
