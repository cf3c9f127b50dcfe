#pragma once

#include "services/account/app_settings.h"

namespace dizur {

/// Refuses while the account has offline withdrawals or deposits that the server has not booked, since a bulk save
/// would overtake them. Fails with `whenAccountChanged` unless the account is the one signed in, before and after.
void requireSettledStock(const AppSettings& settings, const QString& whenAccountChanged);

} // namespace dizur
