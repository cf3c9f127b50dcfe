/*
 * Holds one listener for the whole process, and queues work for the UI thread that notifies this
 * listener once the work has returned.
 */
#include "core/state.h"

#include <QCoreApplication>

namespace dizur {
namespace {

void (*stateListener)() = nullptr;

} // namespace

void stateChanged()
{
    if (stateListener)
        stateListener();
}

void setStateListener(void (*listener)())
{
    stateListener = listener;
}

void postToUi(std::function<void()> work)
{
    const auto step = [work = std::move(work)] {
        work();
        stateChanged();
    };
    // Queued even from the UI thread itself, so the work never runs inside the caller.
    QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
}

} // namespace dizur
