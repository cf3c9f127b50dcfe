#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

/// A picture in a dialog that nearly fills the window, to zoom and pan.
Task<> showImagePreview(Surface& opener, QByteArray bytes, QString title);

/// A picture that a double-click enlarges while `available` holds; its cursor and `hint` then say so.
View enlargeable(const View& picture, const QString& hint, Condition available, Action enlarge);

} // namespace dizur
