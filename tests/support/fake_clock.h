#pragma once

#include "platform/clock.h"

#include <atomic>
#include <map>

namespace dizur {

/// The clock while it lives. It starts at 2025-03-09 12:00 UTC, and timers fire only in advance().
/// Each reading is a microsecond later than the last, so that things which happen in order have times in order.
class FakeClock : public Clock {
public:
    Timestamp now() const override { return Timestamp::fromMicroseconds(m_now++).toLocal(); }
    Alarm schedule(std::chrono::milliseconds after, std::function<void()> call) override;

    /// Sets the next reading, and fires nothing.
    void set(Timestamp time) { m_now = time.microseconds(); }

    /// Fires the timers that fall due, in order, and lets what they start run.
    void advance(std::chrono::milliseconds span);

    /// Whether something is due exactly `span` from now: wait for this before advancing past a delay or a time-out.
    bool hasAlarmIn(std::chrono::milliseconds span) const;

private:
    mutable std::atomic<qint64> m_now = 1'741'521'600'000'000;
    std::chrono::milliseconds m_elapsed{0};
    std::multimap<std::chrono::milliseconds, std::weak_ptr<std::function<void()>>> m_alarms;
    Replacement m_inForce{*this};
};

} // namespace dizur
