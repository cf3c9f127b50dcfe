#pragma once

#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Stands in front of a stock screen, and shows the offline browser in its place when the server does not answer.
/// It asks when it opens, when the user retries, and when the shell finds the server back.
class OfflineInventoryGate : public Page {
public:
    /// `section` is the browser's first tab. `online` is called only when the server answers, or in local mode.
    OfflineInventoryGate(AppSettings settings, QString section, Builder online);

protected:
    Task<> start() override { return check(); }

private:
    Task<> check();

    AppSettings m_settings;
    std::optional<bool> m_available;
    Generation m_checks;
};

} // namespace dizur
