/*
 * Offers two ways to start and saves the one chosen: createLocalProfile() asks for a name and
 * stores a local profile, while login() checks the server, logs in and stores the account. Both
 * write through SettingsService first and call m_reload last, so a reload finds the saved choice.
 * The server form edits members that login() reads, and shows its progress and errors through
 * m_busy and m_error.
 */
#include "screens/account/setup_screen.h"

#include "core/build_settings.h"
#include "services/account/settings_service.h"
#include "services/api/api_service.h"
#include "widgets/kit/kit.h"

namespace dizur {

// The address field starts with the build's default server, which the user can replace.
SetupScreen::SetupScreen(Callback<void()> reload) : m_reload(std::move(reload)), m_address(build::defaultServerUrl)
{
    const RowView local =
        listRow(u"Använd lokalt på den här enheten"_s)
            .subtitle(
                u"Inget konto krävs. Data sparas endast på den här datorn eller telefonen. Kan flyttas till server senare."_s)
            .leading(Icon::Computer)
            .trailing(Icon::ChevronRight)
            .onTap([this] { return createLocalProfile(); });
    const RowView server = listRow(u"Anslut till Dizur-server"_s)
                               .subtitle(u"Samma lager och projekt på flera datorer och Android-enheter."_s)
                               .leading(Icon::Cloud)
                               .padding({16, 12});

    // Only login() holds m_busy, so the local choice is locked while a login runs.
    setBody(centered(620,
        column().gap(12).of({
            icon(Icon::Handyman).size(72).color(Tone::Primary).align(Qt::AlignHCenter),
            heading(u"Dizur"_s).size(34).centered(),
            text(u"Välj hur den här installationen ska lagra dina komponenter och projekt."_s).muted().centered(),
            space(4),
            local.asCard().disabledWhen(m_busy),
            expander(server, [this] { return serverForm(); }).asCard(),
            caption(u"Dizur "_s + build::version).centered(),
        })));
}

View SetupScreen::serverForm()
{
    const Action submit = [this] { return login(); };
    return column().gap(12).of({
        textField(u"Serveradress"_s, m_address).autofocus(),
        textField(u"Användarnamn"_s, m_username),
        textField(u"Lösenord"_s, m_password).obscured().onEnter(submit),
        errorLine(&m_error),
        filledButton(u"Logga in"_s, Icon::Login, submit).busyWhile(m_busy).fill(),
    });
}

Task<> SetupScreen::createLocalProfile()
{
    // The dialog's field edits this local, which lives on in the coroutine while the answer is
    // awaited.
    QString name = u"Min dizur"_s;
    const bool accepted = co_await ask(*this,
        {
            .title = u"Lokal dizur"_s,
            .content = textField(u"Profilnamn"_s, name).autofocus(),
            .accept = u"Skapa lokal profil"_s,
        });
    // Declining, or accepting a name of only spaces, leaves the settings untouched.
    if (!accepted || isBlank(name))
        co_return;
    SettingsService::saveLocal(trim(name), newUuid());
    m_reload();
}

Task<> SetupScreen::login()
{
    if (m_busy)
        co_return;
    const auto busy = m_busy.hold();
    m_error.clear();
    // The field can be edited meanwhile; the tokens belong to the server that issued them.
    const ApiService api(trim(m_address));
    try {
        // Asked before the password is sent: an answer of 404, say, throws here, and the catch
        // below shows it in the form without a login attempt.
        if (const HttpAnswer health = co_await api.health(); health.status != 200)
            throw Error(withRedirect(u"Servern svarar inte"_s, health));
        const UserProfile user = co_await api.login(trim(m_username), m_password);
        // Takes the address from `api`, not from the field, and is reached only when both calls
        // succeeded.
        SettingsService::saveServer(api.baseUrl(), user);
        m_reload();
    } catch (const Error& error) {
        m_error = error.text();
    }
}

} // namespace dizur
