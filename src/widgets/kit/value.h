#pragma once

#include "core/choice.h"
#include "core/task.h"
#include "widgets/kit/icon.h"

#include <QStringList>

#include <concepts>

namespace dizur {

template <class Signature>
class Callback;

/// Like std::function, but copies share the callable, and a screen's many lambdas compile to far less code.
template <class Result, class... Args>
class Callback<Result(Args...)> {
public:
    Callback() = default;
    template <class F>
        requires(!std::same_as<F, Callback> && std::is_invocable_r_v<Result, F&, Args...>)
    Callback(F function)
        : m_target(static_cast<void*>(new F(static_cast<F&&>(function))), &destroy<F>), m_call(&call<F>)
    {
    }

    explicit operator bool() const { return m_call; }
    Result operator()(Args... args) const { return m_call(m_target.get(), static_cast<Args&&>(args)...); }

private:
    template <class F>
    static Result call(void* target, Args... args)
    {
        return static_cast<Result>((*static_cast<F*>(target))(static_cast<Args&&>(args)...));
    }
    template <class F>
    static void destroy(void* target)
    {
        delete static_cast<F*>(target);
    }

    std::shared_ptr<void> m_target;
    Result (*m_call)(void*, Args...) = nullptr;
};

/// What a control shows: a constant, or a function or pointer that is read again after each state change.
/// It is read only while the control is shown, and must be cheap; see Memo.
template <class T>
class Value {
public:
    Value() = default;
    template <class U>
        requires(std::convertible_to<U, T> && !std::invocable<U&> && !std::convertible_to<U, const T*>)
    Value(U constant) : m_constant(std::move(constant))
    {
    }
    template <class F>
        requires(!std::derived_from<F, Value> && std::is_invocable_r_v<T, F&>)
    Value(F read) : m_read(std::move(read))
    {
    }
    Value(const T* source) : m_read([source] { return *source; }) {}

    bool isConstant() const { return !m_read; }
    T operator()() const { return m_read ? m_read() : m_constant; }

private:
    T m_constant{};
    Callback<T()> m_read;
};

using Text = Value<QString>;

/// A Value<bool>: `true`, `&m_flag`, a BusyFlag, or a function whose result converts to bool.
class Condition {
public:
    template <std::same_as<bool> B>
    Condition(const B& constant) : m_constant(constant)
    {
    }
    Condition(bool&) = delete; ///< would freeze a member's present value: write `&m_flag`
    Condition(const bool* flag);
    Condition(const BusyFlag& busy);
    template <class F>
        requires(!std::same_as<F, Condition> && std::invocable<F&>)
    Condition(F read) : m_read([read] { return static_cast<bool>(read()); })
    {
    }

    bool isConstant() const { return !m_read; }
    bool operator()() const { return m_read ? m_read() : m_constant; }
    Condition operator!() const;

private:
    bool m_constant = false;
    Callback<bool()> m_read;
};

namespace detail {
template <class T>
constexpr bool isTask = false;
template <class T>
constexpr bool isTask<Task<T>> = true;

template <class T>
Task<> discardResult(Task<T> task)
{
    co_await task;
}
} // namespace detail

/// What a control does. If the function returns a Task, as `[this] { return save(); }` does, the page, dialog or
/// section around the control runs it. Either way a failure is shown in a snack bar.
template <class... Args>
class Handler {
public:
    Handler() = default;
    template <class F>
        requires(!std::same_as<F, Handler> && std::invocable<F&, Args...>)
    Handler(F function)
        : m_call([function](Args... args) mutable -> Task<> {
              using Result = std::invoke_result_t<F&, Args...>;
              if constexpr (std::same_as<Result, Task<>>) {
                  return function(args...);
              } else if constexpr (detail::isTask<Result>) {
                  return detail::discardResult(function(args...));
              } else {
                  function(args...);
                  return ready();
              }
          })
    {
    }

    explicit operator bool() const { return bool(m_call); }
    Task<> operator()(Args... args) const { return m_call ? m_call(std::move(args)...) : ready(); }

private:
    Callback<Task<>(Args...)> m_call;
};

using Action = Handler<>;

/// What a control both shows and changes: a variable that outlives the control, or a getter and a setter.
template <class T>
struct Bound {
    using Type = T;

    Bound(T& variable) : get(&variable), set([&variable](T value) { variable = std::move(value); }), variable(&variable)
    {
    }
    Bound(Callback<T()> getter, Handler<T> setter) : get(std::move(getter)), set(std::move(setter)) {}

    Value<T> get;
    Handler<T> set;
    /// The variable that it shows, if any, by which a form's Refusal names the control.
    const void* variable = nullptr;
};

template <class T>
struct Bound<Bound<T>> {
    using Type = T;
};

template <class Getter, class T = std::decay_t<std::invoke_result_t<Getter>>>
Bound<T> bound(Getter getter, std::type_identity_t<Handler<T>> setter)
{
    return {std::move(getter), std::move(setter)};
}

/// The T of a `T&` or a `Bound<T>`.
template <class Model>
using BoundType = typename Bound<std::remove_cvref_t<Model>>::Type;

/// One entry of a drop-down, a segmented control or a choice dialog.
template <class T>
struct Option {
    T value;
    QString label;
    Icon icon = Icon::None;
    QString detail;
    bool enabled = true;
    quint32 swatch = 0; ///< an ARGB colour that a drop-down shows in place of the icon

    bool operator==(const Option&) const = default;
};

template <class T>
class Options : public Value<QList<Option<T>>> {
public:
    using Value<QList<Option<T>>>::Value;
    Options(std::initializer_list<Option<T>> options) : Value<QList<Option<T>>>(QList<Option<T>>(options)) {}
};

/// Options whose labels are their values.
QList<Option<QString>> textOptions(const QStringList& texts);
/// Options whose values are the choices' keys.
QList<Option<QString>> choiceOptions(Choices choices);

/// Keeps a derived value until its key changes: `m_hits.get({m_revision, m_query}, [&] { return search(); })`.
template <class Key, class T>
class Memo {
public:
    template <class Compute>
    const T& get(const Key& key, Compute compute) const
    {
        if (!m_entry || !(m_entry->first == key))
            put(key, compute());
        return m_entry->second;
    }

    /// Takes the value for `key`, worked out elsewhere, such as on a worker.
    void put(Key key, T value) const
    {
        // A long list that this held last would hold up the UI thread as it is freed.
        if constexpr (requires(T& held) { qsizetype(held.size()); }) {
            if (m_entry && m_entry->second.size() > 4096)
                destroyInBackground(std::move(m_entry->second));
        }
        m_entry.emplace(std::move(key), std::move(value));
    }

private:
    mutable std::optional<std::pair<Key, T>> m_entry;
};

} // namespace dizur
