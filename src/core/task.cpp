#include "core/task.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace dizur {

void detail::runOnWorker(std::function<void()> work)
{
    // A pool of our own: Qt's image scaling waits on the global one, and would starve behind its own callers.
    static auto* const pool = new QThreadPool(QCoreApplication::instance());
    pool->start(std::move(work));
}

Task<> ready()
{
    co_return;
}

Task<> nextTurn()
{
    const Completer<> turn;
    postToUi([turn] { turn.complete(); });
    co_await turn.wait();
}

Task<std::shared_ptr<void>> TaskQueue::enter()
{
    const Completer<> mine;
    if (const auto before = std::exchange(m_last, mine))
        co_await before->wait();
    co_return std::shared_ptr<void>(nullptr, [mine](void*) { mine.complete(); });
}

} // namespace dizur
