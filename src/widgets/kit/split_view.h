#pragma once

#include "widgets/kit/view.h"

namespace dizur {

enum class Panes { Both, Left, Right };

struct SplitRule {
    /// Narrower than this, Panes::Both shows the right pane alone.
    int bothFrom = 0;
    /// The left pane's share of the width at first, and how far it can be dragged.
    double ratio = 0.5;
    double minRatio = 0;
    double maxRatio = 1;
    /// In pixels; these hold over the ratio. The right one includes the handle.
    int minLeft = 0;
    int minRight = 0;
};

inline namespace ui {

/// Two panes with a handle between them, which the mouse or the arrow keys move. A hidden pane keeps its state.
AnyView splitView(const View& left, const View& right, Value<Panes> shown, SplitRule rule);

} // namespace ui
} // namespace dizur
