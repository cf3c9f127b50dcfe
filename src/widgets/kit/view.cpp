/*
 * Ties a widget's visibility, enabled state, tooltip, focus and scrolling to conditions and texts
 * held by its node. The View constructor makes sure that the node exists, since the modifiers use
 * it unchecked. Copies of a View share one guard, and the end of the last one retires a widget
 * that got no parent.
 */
#include "widgets/kit/view.h"

#include "widgets/kit/scrolling.h"

#include <QPointer>
#include <QTextDocument>

namespace dizur {
namespace {

/// Calls `act` after the layout, each time the condition turns true.
void onRisingEdge(QWidget* widget, Condition condition, void (*act)(QWidget*))
{
    Node::of(widget)->bind([=, was = false]() mutable {
        // `was` starts false, so a condition that holds at the first run acts too; true, true,
        // false, true acts twice.
        if (const bool now = condition(); !std::exchange(was, now) && now) {
            postToUi([act, target = QPointer(widget)] {
                if (target && target->isVisible())
                    act(target);
            });
        }
    });
}

} // namespace

View::View(QWidget* widget) : m_widget(widget)
{
    if (!widget)
        return;
    // The modifiers need a node, so a widget without one goes into a box, which `widget()` then
    // returns.
    if (!Node::of(widget)) {
        auto* box = new Box;
        box->add(widget);
        box->setFocusProxy(widget);
        m_widget = box;
    }
    // Views made separately for one widget must share a guard, or the first to end would retire it
    // under the others.
    m_guard = node().m_views.lock();
    if (m_guard)
        return;
    m_guard = std::shared_ptr<void>(m_widget, [widget = QPointer(m_widget)](void*) {
        if (!widget || widget->parent())
            return;
        // Later, since whoever made the widget may be about to place it without a view.
        postToUi([widget] {
            // Checked again, as by now the widget may be gone, placed, or held by a new View.
            if (widget && !widget->parent() && Node::of(widget)->m_views.expired())
                retire(widget);
        });
    });
    node().m_views = m_guard;
}

void View::addVisibleWhen(Condition condition) const
{
    // A constant true adds nothing and is dropped; a constant false is kept.
    if (!condition.isConstant() || !condition())
        node().m_visibleWhen.push_back(std::move(condition));
}

void View::addEnabledWhen(Condition condition) const
{
    if (!condition.isConstant() || !condition())
        node().m_enabledWhen.push_back(std::move(condition));
}

void setPlainTooltip(QWidget* widget, const QString& plain)
{
    // 60 characters stay on one line, 61 may wrap.
    const auto wrapping = plain.size() > 60 ? Qt::WhiteSpaceNormal : Qt::WhiteSpacePre;
    widget->setToolTip(plain.isEmpty() ? plain : Qt::convertFromPlainText(plain, wrapping));
}

void View::setTooltip(Text text) const
{
    node().bind(std::move(text), [widget = m_widget](const QString& plain) {
        setPlainTooltip(widget, plain);
        widget->setAccessibleDescription(plain);
    });
}

void View::explainWhen(Condition unavailable, const QString& reason) const
{
    // The usual tooltip waits in a property, so that one bound with tooltip() comes back when the control does.
    static constexpr const char* usualTip = "dizurUsualTooltip";
    static constexpr const char* usualDescription = "dizurUsualDescription";
    node().bind(std::move(unavailable), [widget = m_widget, reason](bool now) {
        if (now) {
            // Only the first run saves, or a repeated one would store the reason as the usual
            // tooltip.
            if (!widget->property(usualTip).isValid()) {
                widget->setProperty(usualTip, widget->toolTip());
                widget->setProperty(usualDescription, widget->accessibleDescription());
            }
            widget->setToolTip(Qt::convertFromPlainText(reason, Qt::WhiteSpacePre));
            widget->setAccessibleDescription(reason);
        } else if (widget->property(usualTip).isValid()) {
            widget->setToolTip(widget->property(usualTip).toString());
            widget->setAccessibleDescription(widget->property(usualDescription).toString());
            // An invalid value removes the property, which marks the usual tooltip as restored.
            widget->setProperty(usualTip, QVariant());
            widget->setProperty(usualDescription, QVariant());
        }
    });
}

void View::focusWhen(Condition condition) const
{
    onRisingEdge(m_widget, std::move(condition), [](QWidget* target) { target->setFocus(); });
}

void View::revealWhen(Condition condition) const
{
    onRisingEdge(m_widget, std::move(condition), reveal);
}

AnyView ui::view(const View& content)
{
    // An empty View has no node to modify, so a box stands in.
    return AnyView(content ? content : View(new Box));
}

} // namespace dizur
