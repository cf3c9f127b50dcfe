/*
 * Runs timers on time that a test moves by hand: schedule() files each call under the elapsed time
 * at which it falls due, and advance() walks these entries in order.
 */
#include "support/fake_clock.h"

#include "support/testing.h"

namespace dizur {

Clock::Alarm FakeClock::schedule(std::chrono::milliseconds after, std::function<void()> call)
{
    auto alarm = std::make_shared<std::function<void()>>(std::move(call));
    // Held weakly, so a caller that drops its alarm cancels the call.
    m_alarms.emplace(m_elapsed + after, alarm);
    return alarm;
}

void FakeClock::advance(std::chrono::milliseconds span)
{
    const auto moveTo = [this](std::chrono::milliseconds time) {
        m_now += std::chrono::microseconds(time - std::exchange(m_elapsed, time)).count();
    };
    const auto end = m_elapsed + span;
    drainEvents();
    while (!m_alarms.empty() && m_alarms.begin()->first <= end) {
        const auto due = m_alarms.extract(m_alarms.begin());
        // Time moves before the call, so a timer that the call starts counts from here, and still
        // fires in this advance if due by `end`.
        moveTo(due.key());
        if (const auto call = due.mapped().lock()) {
            (*call)();
            stateChanged();
            drainEvents();
        }
    }
    moveTo(end);
}

bool FakeClock::hasAlarmIn(std::chrono::milliseconds span) const
{
    const auto [first, last] = m_alarms.equal_range(m_elapsed + span);
    return std::any_of(first, last, [](const auto& alarm) { return !alarm.second.expired(); });
}

} // namespace dizur
