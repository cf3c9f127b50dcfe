#pragma once

#include "widgets/kit/page.h"

namespace dizur {

/// The first start: a local profile, or a login to the workshop's server.
class SetupScreen : public Page {
public:
    /// `reload` is called once the choice has been saved.
    explicit SetupScreen(Callback<void()> reload);

private:
    View serverForm();
    Task<> createLocalProfile();
    Task<> login();

    Callback<void()> m_reload;
    QString m_address;
    QString m_username;
    QString m_password;
    Refusal m_error;
    BusyFlag m_busy;
};

} // namespace dizur
