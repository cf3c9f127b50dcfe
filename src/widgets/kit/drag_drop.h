#pragma once

#include "core/json.h"
#include "widgets/kit/view.h"

namespace dizur {
inline namespace ui {

/// Lets the mouse carry `payload` from this view to a drop target, with `label` at the pointer. Clicks work as before,
/// and a list scrolls when the pointer nears its edge.
AnyView draggable(const View& content, Json payload, const QString& label);

/// Is outlined while a payload that it accepts is held over it. Of nested targets the innermost that accepts takes it.
AnyView dropTarget(const View& content, Callback<bool(const Json&)> accepts, Handler<Json> onDrop);

} // namespace ui
} // namespace dizur
