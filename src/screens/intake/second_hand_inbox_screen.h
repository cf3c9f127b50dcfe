#pragma once

#include "models/intake/second_hand_find.h"
#include "services/account/app_settings.h"
#include "widgets/kit/page.h"

namespace dizur {

/// The finds that Kvarnlo has sent to the workshop, and what is to become of each.
class SecondHandInboxScreen : public Page {
public:
    explicit SecondHandInboxScreen(AppSettings settings);

protected:
    Task<> start() override { return load(); }

private:
    View inbox();
    View findCard(const SecondHandFind& find);
    View actionMenu(Id find);

    Task<> load();
    Task<> decide(Id find, FindAction action);

    AppSettings m_settings;
    QList<SecondHandFind> m_finds;
    BusyFlag m_loading;
    Generation m_loads;
    QString m_error;
    /// The find whose decision is on its way. There is one at a time.
    std::optional<Id> m_deciding;
};

} // namespace dizur
