#pragma once

#include "widgets/kit/view.h"

namespace dizur {
inline namespace ui {

/// What a control says that local mode cannot use.
QString needsServerMode();

/// The control as it is in server mode. In local mode it is disabled, and says why beneath it and on hover.
AnyView serverOnly(bool isServer, const View& control);

} // namespace ui
} // namespace dizur
