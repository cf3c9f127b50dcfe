#pragma once

#include "widgets/kit/label.h"

namespace dizur {
inline namespace ui {

/// Selectable text of any length. One of many pages, which would take too long to lay out at once, scrolls in a box.
View longText(const QString& content, const QList<Span>& spans = {});

} // namespace ui
} // namespace dizur
