#pragma once

#include "widgets/kit/view.h"

namespace dizur {
inline namespace ui {

/// Lays `overlay` over the content while the mouse or the keyboard's focus is on either. Give the overlay an align().
AnyView shownOnHover(const View& content, const View& overlay);

} // namespace ui
} // namespace dizur
