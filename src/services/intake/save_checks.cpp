/*
 * Checks the account both before and after the two counts, so that a switch of account in between
 * is noticed. One open entry in either outbox is enough to refuse.
 */
#include "services/intake/save_checks.h"

#include "services/account/settings_service.h"
#include "services/offline/stock_outbox.h"

namespace dizur {

void requireSettledStock(const AppSettings& settings, const QString& whenAccountChanged)
{
    SettingsService::requireCurrent(settings, whenAccountChanged);
    if (OfflineInventoryOutbox(settings).openCount() > 0 || OfflineInventoryDepositOutbox(settings).openCount() > 0)
        throw Error::state(u"Väntande offlineuttag eller påfyllningar måste granskas först."_s);
    SettingsService::requireCurrent(settings, whenAccountChanged);
}

} // namespace dizur
