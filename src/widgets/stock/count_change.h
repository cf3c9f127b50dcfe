#pragma once

#include "widgets/kit/unclear_write.h"

#include <functional>

// A press that changes a stored count, such as +1 on a card, the same on every screen that offers one.
namespace dizur {

/// What the user is told of a failed change; the bare message when empty.
using FailureText = std::function<QString(const Error&)>;

/// The end of changeCount(), once the change has ended with `failure` or without.
Task<bool> reportCountChange(TaskOwner& owner, std::optional<Error> failure, Reload reload, FailureText describe);

/// Carries out `change` and tells whether it was booked; a failure is shown. When its outcome is unknown the change may
/// have been booked all the same, and a second press on the count as shown would book it twice: so `reload` runs, for
/// the screen to show what is stored, and the snack bar says that the change may already be booked.
template <class T>
Task<bool> changeCount(TaskOwner& owner, Task<T> change, Reload reload, FailureText describe = {})
{
    std::optional<Error> failure = co_await failureOf(std::move(change));
    co_return co_await reportCountChange(owner, std::move(failure), std::move(reload), std::move(describe));
}

} // namespace dizur
