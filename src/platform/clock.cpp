/*
 * Backs the clock with system time and single-shot Qt timers, whose returned alarm is their sole
 * owner. Timer and delay() build on Clock::get().schedule(), and Timer repeats by scheduling a new
 * alarm each round.
 */
#include "platform/clock.h"

#include <QTimer>

namespace dizur {
namespace {

class SystemClock : public Clock {
public:
    Timestamp now() const override
    {
        using namespace std::chrono;
        const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
        return Timestamp::fromMicroseconds(sinceEpoch.count()).toLocal();
    }

    Alarm schedule(std::chrono::milliseconds after, std::function<void()> call) override
    {
        auto timer = std::make_shared<QTimer>();
        timer->setSingleShot(true);
        // Posted, so that the call may drop its own alarm.
        QObject::connect(timer.get(), &QTimer::timeout, [alive = std::weak_ptr(timer), call = std::move(call)] {
            // The weak pointer is checked when the posted call runs, so an alarm dropped after its
            // time-out still cancels it.
            postToUi([alive, call] {
                if (!alive.expired())
                    call();
            });
        });
        timer->start(after);
        return timer;
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

void Timer::once(std::chrono::milliseconds after, std::function<void()> call)
{
    m_alarm = Clock::get().schedule(after, [this, call = std::move(call)] {
        // Cleared first, so that isActive() is false within the call and an alarm the call starts
        // is kept.
        stop();
        call();
    });
}

void Timer::every(std::chrono::milliseconds period, std::function<void()> call)
{
    once(period, [this, period, call = std::move(call)] {
        // Rearmed before the call, so that the call can end the repetition with stop().
        every(period, call);
        call();
    });
}

Task<> delay(std::chrono::milliseconds span)
{
    const Completer<> elapsed;
    const Clock::Alarm alarm = Clock::get().schedule(span, [elapsed] { elapsed.complete(); });
    co_await elapsed.wait();
}

} // namespace dizur
