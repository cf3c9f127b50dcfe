#pragma once

#include "core/task_owner.h"
#include "widgets/kit/refusal.h"
#include "widgets/kit/view.h"

#include <QKeySequence>
#include <QPointer>

namespace dizur {

class Route;

namespace detail {
template <class R>
struct ResultOf {
    using Type = void;
};
template <class R>
    requires requires { typename R::Result; }
struct ResultOf<R> {
    using Type = std::optional<typename R::Result>;
};
} // namespace detail

/// A page, a dialog or a section: a widget with state that outlives the tasks it runs. When it is closed it is hidden
/// and no longer refreshed, and it is deleted when its last task has ended.
class Surface : public Box, public TaskOwner {
public:
    Surface();

    void run(Task<> task) override;
    bool isShown() const override;
    void showMessage(const QString& text, std::chrono::milliseconds duration = std::chrono::seconds(4)) override;
    /// For 8 seconds, or with `untilDismissed` until the user acts on it or dismisses it.
    void showMessage(const QString& text, const QString& actionLabel, Action action, bool untilDismissed = false);

    /// Shows a page or a dialog and resumes when it has closed: with an optional result if it is a PageOf or DialogOf.
    /// A surface that is already closed opens nothing, and gets no result.
    template <class R, class... Args>
    Task<typename detail::ResultOf<R>::Type> open(Args&&... args)
    {
        return present(new R(std::forward<Args>(args)...));
    }

    /// Calls the action for a key, whatever has the focus, while no dialog covers this surface. Auto-repeat is ignored.
    /// A text field keeps the keys that it uses itself.
    void onKey(QKeySequence key, Action action);

    /// Calls the action when the application returns to the foreground.
    void onForeground(Action action);

    /// Whether it holds input that closing would lose. A dialog holds it while the user has changed one of its fields
    /// or choices since it opened; a page or a section, and anything else, says so itself.
    virtual bool hasUnsavedInput() const { return false; }

    /// Keeps this surface from being deleted for as long as the result lives.
    [[nodiscard]] std::shared_ptr<void> keepAlive();

    /// All surfaces' unfinished tasks, and how many of them only wait for a page or a dialog to close.
    static int runningTasks();
    static int awaitedRoutes();
    /// Whether a surface within `part`, or `part` itself, has opened a page or a dialog that is still open, or that has
    /// closed while the task that awaits it has not yet taken up its result.
    static bool awaitsRouteWithin(const QWidget* part);

protected:
    /// Run once, when it is first shown: load here, not in the constructor.
    virtual Task<> start() { return ready(); }

    /// Called once when it is closed, by itself or with something around it: stop timers and release devices here.
    virtual void onClosed() {}

    void onRetired() override { onClosed(); }
    bool isInUse() const override { return m_holds > 0; }

private:
    friend class Window;

    Task<> presentRoute(Route* route);
    Task<> supervise(Task<> task, std::shared_ptr<void> hold);

    template <class R>
    Task<typename detail::ResultOf<R>::Type> present(R* route)
    {
        if constexpr (std::is_void_v<typename detail::ResultOf<R>::Type>) {
            co_await presentRoute(route);
        } else {
            const auto result = route->m_result;
            co_await presentRoute(route);
            co_return std::move(*result);
        }
    }

    int m_holds = 0;
    int m_openRoutes = 0;
    std::vector<std::pair<QKeySequence, Action>> m_keys;
};

/// A part of a page with state and tasks of its own. Place it with make<>().
class Section : public Surface {
protected:
    void setBody(const View& body) { add(body.widget()); }
};

/// What a surface opens: a Page or a Dialog.
class Route : public Surface {
public:
    /// Closes at once, with no result.
    void close();

    /// Closes as a button of its own does: only if mayClose() agrees. Tells whether it closed.
    Task<bool> requestClose();

    /// Closes as Escape, a click outside or the back arrow do: as requestClose(), but what holdsUnsavedInput()
    /// reports is only discarded when the user agrees.
    Task<bool> requestDismiss();

    /// Whether it, or a section shown in it, has unsaved input.
    bool holdsUnsavedInput() const;
    /// Whether what holdsUnsavedInput() reports may be left unsaved, as when a button of its own goes on to something
    /// else in its place: at once when nothing is held, or when the user agrees to discard it.
    Task<bool> mayLeaveInput();

protected:
    /// The leave guard.
    virtual Task<bool> mayClose() { return ready(true); }

    /// Puts it in its place in the window.
    virtual void attach(Surface& opener) = 0;

    void onRetired() override;

private:
    friend class Surface;

    Completer<> m_closed;
    BusyFlag m_asking;
    std::shared_ptr<void> m_holdOnOpener; ///< a route may refer to its opener's members
    QPointer<QWidget> m_focusBefore;
};

/// A route that answers its opener.
template <class T, class Base>
class Returning : public Base {
public:
    using Result = T;
    using Base::Base;

    /// Closes with a result.
    void finish(T result)
    {
        setResult(std::move(result));
        this->close();
    }

    /// Closes with a result that goes on to something else and leaves what was typed unsaved, once mayLeaveInput()
    /// agrees.
    Task<> finishLeavingInput(T result)
    {
        if (co_await this->mayLeaveInput() && this->isShown())
            finish(std::move(result));
    }

    /// Closes with a result once `store` has stored it. A failure leaves it open with all that was typed, and its
    /// refusal in `failure`, which the dialog shows beneath its form for another press.
    Task<> finishOnceStored(Task<> store, Refusal* failure, T result)
    {
        failure->clear();
        try {
            co_await std::move(store);
        } catch (const Error& error) {
            *failure = Refusal::of(error);
            co_return;
        }
        finish(std::move(result));
    }

    /// The result for however it is closed later, the back button included.
    void setResult(T result)
    {
        if (this->isShown())
            m_result->emplace(std::move(result));
    }

private:
    friend class Surface;
    std::shared_ptr<std::optional<T>> m_result = std::make_shared<std::optional<T>>();
};

/// Shows the error in a snack bar, unless the widget has been closed.
void reportFailure(QWidget* source, const Error& error);

} // namespace dizur
