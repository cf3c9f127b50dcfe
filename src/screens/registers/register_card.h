#pragma once

#include "models/registers/register_item.h"
#include "services/account/app_settings.h"
#include "widgets/kit/view.h"

namespace dizur {

/// An item in its register's list. `onAdjust` gets −1 or 1; a tool's card has no such buttons.
View registerCard(
    const AppSettings& settings, RegisterKind kind, const RegisterItem& item, Action onOpen, Handler<double> onAdjust);

} // namespace dizur
