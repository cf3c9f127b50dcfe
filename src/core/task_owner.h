#pragma once

#include "core/task.h"

#include <chrono>

namespace dizur {

/// What a page, a dialog or a section is to the logic behind it: something that outlives the tasks it runs.
/// A widget-free model takes one by reference.
class TaskOwner {
public:
    virtual ~TaskOwner() = default;

    /// Keeps this owner alive until the task ends, and shows a failure that nobody caught.
    virtual void run(Task<> task) = 0;

    /// False once closed. Its memory is still live then; this only decides whether to go on or to show something.
    virtual bool isShown() const = 0;

    /// Shows a snack bar, unless this owner is closed.
    virtual void showMessage(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(4)) = 0;
};

} // namespace dizur
