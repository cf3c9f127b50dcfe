#pragma once

#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Asks the stored user for the password again. When server mode starts with no session, `loggedIn` then reloads the
/// application, and "Avbryt" calls `withoutLogin`, which opens it logged out; opened over the running one, whose
/// session has ended, it closes with true once the login succeeds, and "Avbryt" closes it with no result.
class SessionExpiredScreen : public PageOf<bool> {
public:
    explicit SessionExpiredScreen(
        AppSettings settings, Callback<void()> loggedIn = {}, Callback<void()> withoutLogin = {});

private:
    Task<> loginAgain();

    AppSettings m_settings;
    Callback<void()> m_loggedIn;
    Callback<void()> m_withoutLogin;
    QString m_password;
    Refusal m_error;
    BusyFlag m_busy;
};

} // namespace dizur
