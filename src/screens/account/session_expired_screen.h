#pragma once

#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Asks the stored user for the password again, when server mode starts with no session.
class SessionExpiredScreen : public Page {
public:
    SessionExpiredScreen(AppSettings settings, Callback<void()> reload);

private:
    Task<> loginAgain();

    AppSettings m_settings;
    Callback<void()> m_reload;
    QString m_password;
    QString m_error;
    BusyFlag m_busy;
};

} // namespace dizur
