#pragma once

#include "widgets/kit/view.h"

namespace dizur {
inline namespace ui {

/// Selectable text of any length. One of many pages, which would take too long to lay out at once, scrolls in a box.
View longText(const QString& content);

} // namespace ui
} // namespace dizur
