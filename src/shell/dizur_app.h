#pragma once

#include "shell/shell_destinations.h"
#include "widgets/kit/window.h"

namespace dizur {

/// The whole application. It shows the setup screen, the login or the shell, as the stored settings say.
class DizurApp : public Window {
public:
    DizurApp();

protected:
    Task<> start() override { return bootstrap(); }

private:
    /// Builds everything anew from the stored settings, once the calling handler has returned.
    Task<> reload();
    Task<> bootstrap();
    /// Puts a preferences file that cannot be read aside, unchanged, and starts as on a new computer.
    Task<> startAfresh();
    void applyTheme();

    ShellDestinations m_destinations;
    Generation m_bootstraps;
    /// The account that the user chose to use logged out, rather than log in again; until the next login.
    std::optional<QString> m_loggedOutAccount;
};

} // namespace dizur
