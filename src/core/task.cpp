#include "core/task.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace dizur {

void detail::runOnWorker(std::function<void()> work)
{
    // A pool of our own: Qt's image scaling waits on the global one, and would starve behind its own callers.
    static auto* const pool = new QThreadPool(QCoreApplication::instance());
    pool->start(std::move(work));
}

int detail::helpersForBands()
{
    return std::min(QThread::idealThreadCount(), 6) - 1;
}

void forEachAtOnce(int count, int helpers, const std::function<void(int)>& work)
{
    struct Shared {
        std::atomic<int> next = 0;
        int left = 0;
        std::mutex mutex;
        std::condition_variable done;
        const std::function<void(int)>* work = nullptr;
    };
    const auto shared = std::make_shared<Shared>();
    shared->left = count;
    shared->work = &work;
    // A helper that starts late finds no index left and touches only what it holds.
    const auto take = [shared, count] {
        for (int index; (index = shared->next++) < count;) {
            (*shared->work)(index);
            const std::scoped_lock lock(shared->mutex);
            if (--shared->left == 0)
                shared->done.notify_all();
        }
    };
    for (int helper = 0; helper < std::min(helpers, count - 1); ++helper)
        QThreadPool::globalInstance()->start(take);
    take();
    std::unique_lock lock(shared->mutex);
    shared->done.wait(lock, [&] { return shared->left == 0; });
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
