#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace dizur {

/// Says that something a screen may show has changed. The kit does this after every action, and tasks and timers
/// after every step, so call it only from other callbacks, such as progress reports. UI thread only.
void stateChanged();

/// The kit's ear for stateChanged().
void setStateListener(void (*listener)());

/// Runs `work` on the UI thread once the running handler has returned. May be called from any thread.
void postToUi(std::function<void()> work);

/// Set for as long as anyone holds it: `const auto hold = m_saving.hold();`
class BusyFlag {
public:
    using Hold = std::shared_ptr<void>;

    BusyFlag() = default;
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

    [[nodiscard]] Hold hold() { return m_token; }
    explicit operator bool() const { return m_token.use_count() > 1; }

private:
    Hold m_token = std::make_shared<char>();
};

/// Lets the newest of overlapping loads win: take a ticket before the wait, and check it afterwards.
class Generation {
public:
    int next() { return ++m_value; }
    int current() const { return m_value; }
    bool isCurrent(int ticket) const { return ticket == m_value; }

private:
    int m_value = 0;
};

} // namespace dizur
