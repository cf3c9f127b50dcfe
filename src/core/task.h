#pragma once

#include "core/error.h"
#include "core/state.h"

#include <QList>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace dizur {

template <class T = void>
class Task;

namespace detail {

struct PromiseBase {
    std::coroutine_handle<> waiter;
    std::exception_ptr failure;
    bool abandoned = false;

    struct Finish {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) const noexcept
        {
            const std::coroutine_handle<> next = self.promise().waiter;
            if (self.promise().abandoned)
                self.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    Finish final_suspend() const noexcept { return {}; }
    void unhandled_exception() { failure = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() { return Task<T>(*this); }
    void return_value(T result) { value.emplace(std::move(result)); }
};

template <>
struct Promise<void> : PromiseBase {
    Task<> get_return_object();
    void return_void() const {}
};

void runOnWorker(std::function<void()> work);

} // namespace detail

/// A coroutine on the UI thread. It starts when called and always runs to its end. Await it once, or hand it to a
/// TaskOwner's run().
///
/// Coroutines take their parameters by value, are never capturing lambdas, and hold no reference into a container
/// across `co_await`. A member coroutine needs its object alive until it ends.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Value = T;

    explicit Task(promise_type& promise) : m_handle(std::coroutine_handle<promise_type>::from_promise(promise)) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    ~Task()
    {
        if (m_handle && m_handle.done())
            m_handle.destroy();
        else if (m_handle)
            m_handle.promise().abandoned = true;
    }

    bool isDone() const { return m_handle.done(); }

    /// Lets the task finish unwatched; its result and its failure are dropped.
    void detach() && { Task dropped = std::move(*this); }

    bool await_ready() const { return isDone(); }
    void await_suspend(std::coroutine_handle<> waiter) { m_handle.promise().waiter = waiter; }
    T await_resume()
    {
        if (m_handle.promise().failure)
            std::rethrow_exception(m_handle.promise().failure);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_handle.promise().value);
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

inline Task<> detail::Promise<void>::get_return_object()
{
    return Task<>(*this);
}

/// A result that arrives later: the bridge from a callback to `co_await`. Copies share it, any number may wait, and the
/// first outcome holds. Waiters resume from the event loop, never inside complete(). UI thread only.
template <class T = std::monostate>
class Completer {
public:
    void complete(T value = {}) const { settle(std::optional<T>(std::in_place, std::move(value)), nullptr); }
    void fail(std::exception_ptr failure) const { settle(std::nullopt, failure); }
    template <std::derived_from<Error> E>
    void fail(const E& error) const
    {
        fail(std::make_exception_ptr(error));
    }
    bool isDone() const { return m_state->value || m_state->failure; }
    bool hasFailed() const { return bool(m_state->failure); }

    Task<T> wait() const { return waitOn(m_state); }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr failure;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct Arrival {
        State* state;
        bool await_ready() const { return state->value || state->failure; }
        void await_suspend(std::coroutine_handle<> waiter) const { state->waiters.push_back(waiter); }
        void await_resume() const {}
    };

    static Task<T> waitOn(std::shared_ptr<State> state)
    {
        co_await Arrival{state.get()};
        if (state->failure)
            std::rethrow_exception(state->failure);
        co_return *state->value;
    }

    void settle(std::optional<T> value, std::exception_ptr failure) const
    {
        if (isDone())
            return;
        if (value)
            m_state->value.emplace(std::move(*value));
        m_state->failure = failure;
        for (const auto waiter : std::exchange(m_state->waiters, {}))
            postToUi([waiter] { waiter.resume(); });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

/// Runs `work` on a worker thread and resumes on the UI thread with its result or its failure. `work` may refer to
/// the locals of a coroutine that awaits it at once, and must touch nothing that the UI thread changes meanwhile.
template <class Work, class T = std::invoke_result_t<Work>>
Task<T> inBackground(Work work)
{
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> result;
    std::exception_ptr failure;
    const Completer<> done;
    detail::runOnWorker([&] {
        try {
            if constexpr (std::is_void_v<T>)
                work();
            else
                result.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
        postToUi([&done] { done.complete(); });
    });
    co_await done.wait();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*result);
}

/// Calls `work` for each index from 0 to `count`, on this thread and on up to `helpers` threads of Qt's pool at once,
/// and returns when all are done. This thread takes indexes too, so that a busy pool only makes it slower. For short
/// work that must finish before the caller goes on, such as bands of a frame; `work` must not throw.
void forEachAtOnce(int count, int helpers, const std::function<void(int)>& work);

namespace detail {
/// How many threads of Qt's pool help this one with the bands of inBands().
int helpersForBands();
} // namespace detail

/// What `find` gives of each band of the places from 0 to `count`, from its first to before its last, joined in order.
/// A long list is looked through in bands at once, on this thread and on helpers, as forEachAtOnce() does: over
/// hundreds of thousands of items one thread alone takes longer than a frame. `find` must be safe to call on several
/// threads at once, and must not throw.
template <class T>
QList<T> inBands(qsizetype count, const std::function<QList<T>(qsizetype, qsizetype)>& find)
{
    // Short enough that a helper starts its band within a frame's fraction, long enough that it pays for the start.
    constexpr qsizetype band = 16'384;
    if (count <= band)
        return find(0, count);
    std::vector<QList<T>> found(static_cast<size_t>((count + band - 1) / band));
    forEachAtOnce(int(found.size()), detail::helpersForBands(),
        [&](int index) { found[size_t(index)] = find(index * band, std::min(count, (index + 1) * band)); });
    QList<T> all = std::move(found.front());
    for (size_t index = 1; index < found.size(); ++index)
        all.append(std::move(found[index]));
    return all;
}

/// Destroys `value` on a worker thread. For a large tree of records whose freeing would stall the UI thread; parts of
/// it that others still hold stay with them, since their counts are atomic. Nothing else may touch what only it holds.
template <class T>
void destroyInBackground(T value)
{
    detail::runOnWorker([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
}

/// The task's failure, if any. For a handler that must itself await, which a `catch` block cannot.
template <class T>
Task<std::optional<Error>> failureOf(Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        co_return Error::current();
    }
    co_return std::nullopt;
}

/// The task's result, or nothing when it fails.
template <class T>
Task<std::optional<T>> orNothing(Task<T> task)
{
    try {
        co_return std::optional<T>(std::in_place, co_await task);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

/// The task's result, or nothing when it fails, with the failure's message in `failure` (emptied on success).
template <class T>
Task<std::optional<T>> orNothing(Task<T> task, QString* failure)
{
    failure->clear();
    try {
        co_return std::optional<T>(std::in_place, co_await task);
    } catch (const std::exception&) {
        *failure = Error::current().message();
        co_return std::nullopt;
    }
}

/// A task that has already finished with `value`.
template <class T>
Task<T> ready(T value)
{
    co_return value;
}
Task<> ready();

/// Lets the event loop take a turn.
Task<> nextTurn();

/// Lets tasks take turns, in order of arrival: `const auto turn = co_await m_writes.enter();`
class TaskQueue {
public:
    Task<std::shared_ptr<void>> enter();

private:
    std::optional<Completer<>> m_last;
};

} // namespace dizur
