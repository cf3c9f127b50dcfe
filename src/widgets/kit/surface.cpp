#include "widgets/kit/surface.h"

#include "widgets/kit/dialog.h"
#include "widgets/kit/window.h"

#include <QApplication>

namespace dizur {
namespace {

int taskCount = 0;
int routeCount = 0;
/// The surfaces that await a page or a dialog, each once; a few at most.
QList<QPointer<Surface>> openers;

/// The action stays alive while its task runs, though its control may be gone by then.
Task<> carryOut(Action action)
{
    co_await action();
}

} // namespace

Surface::Surface()
{
    bind([this, started = false]() mutable {
        if (!std::exchange(started, true))
            run(carryOut([this] { return start(); }));
    });
}

std::shared_ptr<void> Surface::keepAlive()
{
    ++m_holds;
    return {nullptr, [self = QPointer(this)](void*) {
                if (!self || --self->m_holds > 0)
                    return;
                // A closed route whose last task has ended no longer refers to its opener, and lets it go.
                if (auto* route = dynamic_cast<Route*>(self.data()); route && !route->isShown())
                    route->m_holdOnOpener.reset();
                postToUi(deleteUnusedRetired);
            }};
}

void Surface::run(Task<> task)
{
    supervise(std::move(task), keepAlive()).detach();
}

Task<> Surface::supervise(Task<> task, [[maybe_unused]] std::shared_ptr<void> hold)
{
    ++taskCount;
    stateChanged();
    if (const auto failure = co_await failureOf(std::move(task)))
        reportFailure(this, *failure);
    --taskCount;
}

int Surface::runningTasks()
{
    return taskCount;
}

int Surface::awaitedRoutes()
{
    return routeCount;
}

bool Surface::awaitsRouteWithin(const QWidget* part)
{
    return std::ranges::any_of(openers, [part](const QPointer<Surface>& opener) {
        return opener && (opener.data() == part || part->isAncestorOf(opener.data()));
    });
}

bool Surface::isShown() const
{
    return !isRetired(this);
}

void Surface::showMessage(const QString& text, std::chrono::milliseconds duration)
{
    if (isShown() && Window::current())
        Window::current()->showSnack({text, duration});
}

void Surface::showMessage(const QString& text, const QString& actionLabel, Action action, bool untilDismissed)
{
    if (!isShown() || !Window::current())
        return;
    const auto ifStillShown = [self = QPointer(this), action] {
        if (self)
            perform(self, action);
    };
    Window::current()->showSnack({text, untilDismissed ? 0s : 8s, actionLabel, ifStillShown});
}

void Surface::onKey(QKeySequence key, Action action)
{
    m_keys.emplace_back(std::move(key), std::move(action));
    Window::listenForKeys(this);
}

void Surface::onForeground(Action action)
{
    connect(qApp, &QApplication::applicationStateChanged, this, [this, action](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            perform(this, action);
    });
}

Task<> Surface::presentRoute(Route* route)
{
    const Completer<> closed = route->m_closed;
    route->m_holdOnOpener = keepAlive();
    if (isShown() && route->isShown()) {
        route->m_focusBefore = QApplication::focusWidget();
        route->attach(*this);
    } else {
        retire(route);
    }
    // Counted until the awaiting task has gone on to its next step, which may open another dialog from here.
    const auto alive = keepAlive();
    ++routeCount;
    if (m_openRoutes++ == 0) {
        openers.removeAll(nullptr);
        openers.append(this);
    }
    co_await closed.wait();
    --routeCount;
    if (--m_openRoutes == 0)
        openers.removeOne(this);
}

void Route::close()
{
    retire(this);
    stateChanged();
}

Task<bool> Route::requestClose()
{
    if (m_asking)
        co_return false;
    const auto alive = keepAlive();
    const auto asking = m_asking.hold();
    const bool agreed = co_await mayClose();
    if (agreed)
        close();
    co_return agreed;
}

Task<bool> Route::requestDismiss()
{
    if (!co_await mayLeaveInput())
        co_return false;
    co_return co_await requestClose();
}

Task<bool> Route::mayLeaveInput()
{
    if (m_asking)
        co_return false;
    if (!holdsUnsavedInput())
        co_return true;
    const auto alive = keepAlive();
    const auto asking = m_asking.hold();
    co_return co_await confirmDiscard(*this);
}

bool Route::holdsUnsavedInput() const
{
    // Surfaces carry no meta-object of their own, so findChildren() cannot tell them.
    return hasUnsavedInput() || std::ranges::any_of(findChildren<QWidget*>(), [](const QWidget* widget) {
        const auto* section = dynamic_cast<const Section*>(widget);
        return section && !isRetired(section) && section->hasUnsavedInput();
    });
}

void Route::onRetired()
{
    Surface::onRetired();
    m_closed.complete();
    // Held by the route for as long as its tasks may refer to it: otherwise an opener within the same part as the
    // route, as a page below it in a stack, would keep that part, and so the route, from ever being deleted.
    if (!isInUse())
        m_holdOnOpener.reset();
    postToUi([before = m_focusBefore] {
        flushUpdates();
        if (before && before->isVisible() && Window::current() && Window::current()->isWithinReach(before)
            && !Window::current()->hasUsefulFocus())
            before->setFocus();
    });
}

void reportFailure(QWidget* source, const Error& error)
{
    if (auto* surface = ancestorOf<Surface>(source))
        surface->showMessage(error.message());
    qDebug().noquote() << "Uncaught failure:" << error.text();
}

void perform(QWidget* source, Action action)
{
    if (!action || Node::isRetired(source))
        return;
    Surface* owner = ancestorOf<Surface>(source);
    if (!owner)
        return carryOut(std::move(action)).detach();
    // Held from before the action starts, since its first step may close its own surface.
    const auto alive = owner->keepAlive();
    owner->run(carryOut(std::move(action)));
}

} // namespace dizur
