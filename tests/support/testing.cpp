/*
 * Runs the Qt event loop by hand, so that a test on one thread can see asynchronous work finish.
 * eventually() holds the waiting loop; waitUntil() turns its false into an exception that names
 * the caller's line.
 */
#include "support/testing.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace dizur {

void drainEvents()
{
    // Bounded, since an animation never runs dry.
    for (int turn = 0; turn < 200; ++turn) {
        // Deferred deletions are sent explicitly, as processEvents() leaves them queued when no
        // outer loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            return;
    }
}

bool eventually(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(30'000);
    QTimer wakeUp; // for conditions that no event announces
    wakeUp.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // This sleeps until an event comes. The 20 ms timer ends the sleep, so that the condition
        // and the deadline are looked at again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void waitUntil(const std::function<bool()>& condition, std::source_location where)
{
    if (!eventually(condition))
        throw std::runtime_error(
            "waited in vain at " + std::string(where.file_name()) + ':' + std::to_string(where.line()));
}

Error errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Error& error) {
        // Only Error is caught: the std::runtime_error of a wait that ran out passes on to the
        // test.
        return error;
    }
    return Error(u"(no error)"_s);
}

} // namespace dizur
