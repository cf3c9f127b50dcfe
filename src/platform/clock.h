#pragma once

#include "core/task.h"
#include "core/timestamp.h"
#include "platform/service.h"

namespace dizur {

/// The time, and everything that waits for it. Use Timer, delay() and withTimeout(), never QTimer, so that tests decide
/// when time passes.
class Clock : public Service<Clock> {
public:
    /// Cancels its call when dropped.
    using Alarm = std::shared_ptr<void>;

    static Clock& system();

    /// In local time. May be called from any thread.
    virtual Timestamp now() const = 0;
    [[nodiscard]] virtual Alarm schedule(std::chrono::milliseconds after, std::function<void()> call) = 0;
};

inline Timestamp nowLocal()
{
    return Clock::get().now();
}

inline Timestamp nowUtc()
{
    return nowLocal().toUtc();
}

/// Stops when destroyed. Starting it again replaces the pending call, which makes it a debounce too.
class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;

    void once(std::chrono::milliseconds after, std::function<void()> call);
    void every(std::chrono::milliseconds period, std::function<void()> call);
    void stop() { m_alarm.reset(); }
    bool isActive() const { return m_alarm != nullptr; }

private:
    Clock::Alarm m_alarm;
};

Task<> delay(std::chrono::milliseconds span);

namespace detail {
template <class T, class Result>
Task<> forwardOutcome(Task<T> task, Completer<Result> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome.complete();
        } else {
            outcome.complete(co_await task);
        }
    } catch (...) {
        outcome.fail(std::current_exception());
    }
}
} // namespace detail

/// Fails with a time-out error after `limit`. The task itself goes on, so it must own all that it touches.
template <class T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds limit)
{
    const Completer<std::conditional_t<std::is_void_v<T>, std::monostate, T>> outcome;
    const Clock::Alarm alarm = Clock::get().schedule(limit, [outcome] { outcome.fail(Error::timeout()); });
    detail::forwardOutcome(std::move(task), outcome).detach();
    if constexpr (std::is_void_v<T>)
        co_await outcome.wait();
    else
        co_return co_await outcome.wait();
}

} // namespace dizur
