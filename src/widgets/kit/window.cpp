#include "widgets/kit/window.h"

#include "widgets/kit/buttons.h"
#include "widgets/kit/label.h"
#include "widgets/kit/scrolling.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace dizur {
namespace {

Window* currentWindow = nullptr;
QList<QPointer<Surface>> keyListeners;

class SnackBar : public Box {
public:
    explicit SnackBar(const Window::Snack& snack)
    {
        const auto dismiss = [this] { retire(this); };
        const auto act = [dismiss, action = snack.action] {
            dismiss();
            return action();
        };
        setObjectName("snack");
        setAccessibleName(snack.text);
        add(panel(row({
                      text(snack.text).lines(10).grow(),
                      onlyIf(bool(snack.action), textButton(snack.actionLabel, act).color(Tone::SnackAction)),
                      iconButton(Icon::Close, u"Dölj meddelandet"_s, dismiss).dense(),
                  }))
                .background(Tone::Snack)
                .border(Tone::TooltipBorder)
                .radius(8)
                .padding({16, 8, 8, 8})
                .widget());
        if (snack.duration > 0ms)
            m_timer.once(snack.duration, dismiss);
    }

private:
    Timer m_timer;
};

int bottomBarHeight(const QWidget* content)
{
    for (const QWidget* bar : content->findChildren<QWidget*>(u"bottom-bar"_s)) {
        if (bar->isVisibleTo(content))
            return bar->height();
    }
    return 0;
}

/// Where the shown floating buttons are, in the window's coordinates.
QRect floatingButtons(const QWidget* window)
{
    QRect area;
    for (const QWidget* corner : window->findChildren<QWidget*>(u"floating-button"_s)) {
        if (corner->isVisibleTo(window))
            area |= QRect(corner->mapTo(window, QPoint()), corner->size());
    }
    return area;
}

/// Where the shown dialogs' buttons are, in the window's coordinates.
QList<QRect> dialogButtons(const QWidget* window)
{
    QList<QRect> areas;
    for (const QWidget* buttons : window->findChildren<QWidget*>(u"dialog-buttons"_s)) {
        if (buttons->isVisibleTo(window) && !Node::isRetired(buttons))
            areas.append(QRect(buttons->mapTo(window, QPoint()), buttons->size()));
    }
    return areas;
}

/// Moves the bars off the dialogs' buttons: below them where there is room, else to the top of the window.
void keepOffDialogButtons(QRect& snacks, QRect area, const QList<QRect>& buttons)
{
    const auto covers = [&buttons](const QRect& place) {
        return std::ranges::any_of(buttons, [&place](const QRect& under) { return place.intersects(under); });
    };
    if (!covers(snacks))
        return;
    for (const QRect& under : buttons) {
        QRect below = snacks;
        below.moveTop(under.bottom() + 9);
        if (below.bottom() < area.bottom() - 8 && !covers(below))
            return void(snacks = below);
    }
    QRect top = snacks;
    top.moveTop(area.top() + 16);
    if (!covers(top))
        return void(snacks = top);
    for (const QRect& under : buttons) {
        QRect above = snacks;
        above.moveBottom(under.top() - 9);
        if (above.top() >= area.top() && !covers(above))
            return void(snacks = above);
    }
}

void collectTabStops(QWidget* widget, QList<QWidget*>& stops)
{
    if (!widget->isVisible() || !widget->isEnabled())
        return;
    if (widget->focusPolicy() & Qt::TabFocus && !widget->focusProxy())
        stops.append(widget);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        collectTabStops(child, stops);
}

bool isForTextEditor(const QKeyEvent& event)
{
    const QWidget* focus = QApplication::focusWidget();
    const bool functionKey = event.key() == Qt::Key_Escape || (event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35);
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool editing = event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Undo)
        || event.matches(QKeySequence::Redo) || event.matches(QKeySequence::SelectAll);
    return focus && (focus->inherits("QLineEdit") || focus->inherits("QTextEdit")) && !functionKey
        && (plain || editing);
}

} // namespace

Window::Window()
{
    WorkshopTheme::install();
    // Made before the theme's font and palette, the window would lend the system's to everything built in it until
    // it is first shown: a text field would lay out its text in the system's font, and all would change again then.
    for (const QEvent::Type change : {QEvent::ApplicationFontChange, QEvent::ApplicationPaletteChange}) {
        QEvent event(change);
        QCoreApplication::sendEvent(this, &event);
    }
    currentWindow = this;
    setAttribute(Qt::WA_OpaquePaintEvent);
    add(m_content);
    add(m_snacks);
    qApp->installEventFilter(this);
}

Window::~Window()
{
    if (currentWindow == this)
        currentWindow = nullptr;
    // A page outlives its tasks, and so outlives the window too: a login that ends after the window has gone resumes
    // in a page that is closed, not in freed memory.
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        retireOutliving(part);
}

Window* Window::current()
{
    return currentWindow;
}

void Window::setContent(const Builder& build)
{
    m_content->replace(build);
    stateChanged();
}

void Window::addOverlay(QWidget* overlay, QWidget* opener)
{
    Node::of(overlay)->bind([overlay, opener = QPointer(opener)] {
        if (!opener || isRetired(opener))
            retire(overlay);
    });
    add(overlay);
    m_snacks->raise();
    m_overlays.removeAll(nullptr);
    if (overlay->focusPolicy() != Qt::NoFocus) {
        m_overlays.append(overlay);
        overlay->setFocus();
    }
    stateChanged();
}

void Window::showSnack(Snack snack)
{
    const QList<QWidget*> shown = m_snacks->shownChildren();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i < shown.size() - 2 || shown[i]->accessibleName() == snack.text)
            retire(shown[i]);
    }
    m_snacks->add(new SnackBar(snack));
    stateChanged();
}

void Window::hideSnack(const QString& text)
{
    for (QWidget* snack : m_snacks->shownChildren()) {
        if (snack->accessibleName() == text)
            retire(snack);
    }
}

bool Window::holdsUnsavedInput() const
{
    return dizur::holdsUnsavedInput(this);
}

bool holdsUnsavedInput(const QWidget* part, const Surface* besides)
{
    // Within a dialog, the fields and choices that the user changed count too, as they do when the dialog closes.
    if (const auto* dialog = ancestorOf<Dialog>(part); dialog && dialog->holdsInputWithin(part))
        return true;
    // Surfaces carry no meta-object of their own, so findChildren() cannot tell them. A section inside a page, such as
    // a composer, counts as much as the page.
    return std::ranges::any_of(part->findChildren<QWidget*>(), [besides](const QWidget* widget) {
        const auto* surface = dynamic_cast<const Surface*>(widget);
        return surface && surface != besides && !Node::isRetired(surface) && surface->hasUnsavedInput();
    });
}

void Window::closeEvent(QCloseEvent* event)
{
    if (m_closeAgreed || !holdsUnsavedInput())
        return event->accept();
    event->ignore();
    if (!m_askingToClose)
        run(closeAfterAsking());
}

Task<> Window::closeAfterAsking()
{
    const auto asking = m_askingToClose.hold();
    if (!co_await confirmDiscard(*this))
        co_return;
    m_closeAgreed = true;
    if (m_closer)
        m_closer();
    else
        close();
}

Task<bool> mayDiscardUnsavedInput(Surface& asker, std::optional<Question> question)
{
    if (!Window::current() || !Window::current()->holdsUnsavedInput())
        co_return true;
    co_return co_await (question ? ask(asker, std::move(*question)) : confirmDiscard(asker));
}

Task<bool> mayReplace(Surface& asker, QPointer<QWidget> part)
{
    if (!part || !holdsUnsavedInput(part))
        co_return true;
    if (!co_await confirmDiscard(asker))
        co_return false;
    // What the dialog remembers of the controls that go with the part is discarded with them.
    if (auto* dialog = part ? ancestorOf<Dialog>(part) : nullptr)
        dialog->forgetInputsWithin(part);
    co_return true;
}

void reloadWhenChanged(Surface& surface, Value<int> counter, Action reload)
{
    surface.bind([&surface, counter, reload, seen = std::optional<int>(), due = false]() mutable {
        const int now = counter();
        due = due || (seen && *seen != now);
        seen = now;
        if (due && !(Window::current() && Window::current()->holdsUnsavedInput())) {
            due = false;
            perform(&surface, reload);
        }
    });
}

QWidget* Window::activeLayer() const
{
    for (auto overlay = m_overlays.crbegin(); overlay != m_overlays.crend(); ++overlay) {
        if (*overlay && !isRetired(*overlay))
            return *overlay;
    }
    return m_content;
}

bool Window::isWithinReach(const QWidget* widget) const
{
    return widget->isVisible() && activeLayer()->isAncestorOf(widget);
}

bool Window::hasUsefulFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && isWithinReach(focus);
}

void Window::listenForKeys(Surface* surface)
{
    keyListeners.removeAll(nullptr);
    if (!keyListeners.contains(surface))
        keyListeners.prepend(surface);
}

void Window::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), WorkshopTheme::color(Tone::Page));
}

/// The bindings are read once before the window first shows, while what they change costs no repaint: read in the
/// window that is just shown, each change of a label or a colour would ask Qt to paint again what it paints anyway.
void Window::setVisible(bool visible)
{
    if (visible && !isVisible() && !testAttribute(Qt::WA_WState_ExplicitShowHide))
        refresh(this);
    Surface::setVisible(visible);
}

void Window::arrange(QRect area)
{
    for (QWidget* layer : shownChildren()) {
        if (layer != m_snacks)
            place(layer, area);
    }
    const int width = std::min(560, area.width() - 32);
    const int height = heightOf(m_snacks, width);
    const int margin = 16 + (height > 0 ? bottomBarHeight(m_content) : 0);
    QRect snacks((area.width() - width) / 2, area.height() - height - margin, width, height);
    // In a narrow window a bar would hide the page's floating button, which stays usable above it.
    if (const QRect floating = floatingButtons(this); height > 0 && snacks.intersects(floating))
        snacks.moveBottom(floating.top() - 1);
    // A bar shows above a dialog, so it must leave the dialog's buttons to be pressed.
    if (height > 0)
        keepOffDialogButtons(snacks, area, dialogButtons(this));
    place(m_snacks, snacks);
}

bool Window::eventFilter(QObject* target, QEvent* event)
{
    if (target == this && event->type() == QEvent::Resize)
        stateChanged(); // a binding may read the window's size
    if (event->type() == QEvent::MouseButtonPress && target->isWindowType() && target == window()->windowHandle()
        && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton && dynamic_cast<Dialog*>(activeLayer())) {
        // The mouse's back button leaves a dialog as Escape does, asking first where Escape asks. Pages are the
        // shell's to step back through.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window(), &escape);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange, false); // focus rings are for the keyboard
        update();
    }
    if (event->type() != QEvent::KeyPress || !target->isWidgetType())
        return false;
    // A key that nobody takes comes here again for each widget on its way up: look only the first time.
    const QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : window();
    return target == first && first->window() == window() && handleKey(*static_cast<QKeyEvent*>(event));
}

bool Window::handleKey(const QKeyEvent& event)
{
    if (isForTextEditor(event))
        return false;
    const QKeySequence pressed(QKeyCombination(
        event.modifiers() & ~Qt::KeypadModifier, event.key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(event.key())));
    for (const QPointer<Surface>& surface : std::as_const(keyListeners)) {
        if (!surface || !isWithinReach(surface))
            continue;
        for (const auto& [key, action] : std::views::reverse(surface->m_keys)) {
            if (key != pressed)
                continue;
            if (!event.isAutoRepeat())
                perform(surface, action);
            return true;
        }
    }
    return false;
}

void Window::changeEvent(QEvent* event)
{
    Surface::changeEvent(event);
    // Told before Qt restores the focus, so that it finds the window's own and keeps that.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (const QWidget* kept = focusWidget(); !kept || !kept->isVisible())
        setFocus(Qt::ActiveWindowFocusReason);
}

/// Qt's own chain runs in the order of creation, and on behind a dialog.
bool Window::focusNextPrevChild(bool next)
{
    QList<QWidget*> stops;
    collectTabStops(activeLayer(), stops);
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    QWidget* target =
        stops[at < 0 ? (next ? 0 : stops.size() - 1) : (at + (next ? 1 : stops.size() - 1)) % stops.size()];
    setAttribute(Qt::WA_KeyboardFocusChange);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    reveal(target);
    return true;
}

} // namespace dizur
