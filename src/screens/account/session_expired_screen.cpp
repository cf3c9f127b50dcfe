/*
 * Builds the password form and runs the login behind it. The button and Enter in the password
 * field both start loginAgain(), which reports back through m_error and m_busy, the two states
 * that the form shows. The username comes from the settings and is only displayed, so the password
 * is all that can be typed.
 */
#include "screens/account/session_expired_screen.h"

#include "services/api/api_service.h"
#include "widgets/kit/kit.h"

namespace dizur {

SessionExpiredScreen::SessionExpiredScreen(
    AppSettings settings, Callback<void()> loggedIn, Callback<void()> withoutLogin)
    : m_settings(std::move(settings)), m_loggedIn(std::move(loggedIn)), m_withoutLogin(std::move(withoutLogin))
{
    const Action login = [this] { return loginAgain(); };
    // With the server down the login cannot succeed, so the start must not end here.
    const Action cancel = [this] { m_withoutLogin ? m_withoutLogin() : close(); };
    // "Avbryt" is left out only when `loggedIn` is given without `withoutLogin`.
    setBody(centered(480,
        card().padding(24).of(column().gap(12).of({
            icon(Icon::LockClock).size(48).color(Tone::Primary).align(Qt::AlignHCenter),
            heading(u"Logga in igen"_s).centered(),
            text(u"Din Dizur-session behöver förnyas. Server, lager och projekt påverkas inte."_s).muted().centered(),
            readOnlyField(u"Användarnamn"_s, m_settings.username.value_or(QString())).prefixIcon(Icon::Person),
            textField(u"Lösenord"_s, m_password).prefixIcon(Icon::Password).obscured().onEnter(login).autofocus(),
            errorLine(&m_error),
            filledButton(u"Logga in igen"_s, Icon::Login, login).busyWhile(m_busy).fill(),
            onlyIf(!m_loggedIn || m_withoutLogin, textButton(u"Avbryt"_s, cancel).disabledWhen(m_busy).fill()),
        }))));
}

Task<> SessionExpiredScreen::loginAgain()
{
    // Enter reaches this as well as the button, so a second press during a login ends here.
    if (m_busy)
        co_return;
    const QString username = trim(m_settings.username.value_or(QString()));
    // A name of spaces alone counts as missing. With a name present, this clears the error of the
    // last attempt.
    m_error = username.isEmpty() ? u"Sparat användarnamn saknas."_s : QString();
    if (username.isEmpty())
        co_return;

    const auto busy = m_busy.hold();
    try {
        co_await ApiService(m_settings).login(username, m_password, m_settings.userId);
        // The screen may have gone while the login was awaited, and then nobody is told.
        if (isShown() && m_loggedIn)
            m_loggedIn();
        else if (isShown())
            finish(true);
    } catch (const Error& error) {
        m_error = error.text();
    }
}

} // namespace dizur
