#include "widgets/kit/panel.h"

#include "widgets/kit/dynamic.h"
#include "widgets/kit/layout.h"
#include "widgets/kit/scrolling.h"

#include <QKeyEvent>
#include <QPainter>

namespace dizur {

void paintInteraction(QPainter& painter, const QWidget& control, QRectF area, double radius, QColor tint, bool pressed)
{
    if (!control.isEnabled())
        return;
    tint.setAlphaF(pressed ? 0.14f : control.underMouse() ? 0.07f : 0);
    const bool ring = control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
    paintRounded(painter, area, radius, tint, ring ? WorkshopTheme::color(Tone::OnSurface) : Qt::transparent, 2);
}

bool isEnterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void Panel::setBackground(Color color)
{
    m_background = color;
    foreground = color.foreground();
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRounded(painter, rect(), m_radius, m_background.resolve(), m_border.resolve(), m_borderWidth);
    if (m_onTap)
        paintInteraction(painter, *this, rect(), m_radius, textColorOf(this), m_pressed && underMouse());
}

void Panel::mousePressEvent(QMouseEvent* event)
{
    // Qt hands us the presses on a disabled button, such as a card's minus. They are no taps on the card.
    const QWidget* target = childAt(event->position().toPoint());
    const bool takesPress = (m_onTap || m_onDoubleTap) && event->button() == Qt::LeftButton;
    m_pressed = takesPress && (!target || target->isEnabled());
    event->setAccepted(takesPress);
    if (m_pressed)
        update();
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!std::exchange(m_pressed, false))
        return event->ignore();
    update();
    if (rect().contains(event->position().toPoint()))
        perform(this, m_onTap);
}

void Panel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_onDoubleTap)
        perform(this, m_onDoubleTap);
    else
        mousePressEvent(event);
}

void Panel::keyPressEvent(QKeyEvent* event)
{
    if (m_onTap && hasFocus() && (isEnterKey(*event) || event->key() == Qt::Key_Space))
        perform(this, m_onTap);
    else
        event->ignore();
}

PanelView PanelView::of(const View& content) const
{
    as<Panel>()->add(content.widget());
    return *this;
}

PanelView PanelView::padding(Insets insets) const
{
    widget()->setContentsMargins(insets);
    return *this;
}

PanelView PanelView::background(Value<Color> color) const
{
    node().bind(std::move(color), [panel = as<Panel>()](Color now) { panel->setBackground(now); });
    return *this;
}

PanelView PanelView::border(Value<Color> color, double width) const
{
    as<Panel>()->m_borderWidth = width;
    node().bind(std::move(color), [panel = as<Panel>()](Color now) {
        panel->m_border = now;
        panel->update();
    });
    return *this;
}

PanelView PanelView::radius(int pixels) const
{
    as<Panel>()->m_radius = pixels;
    return *this;
}

PanelView PanelView::onTap(Action action) const
{
    if (action) {
        as<Panel>()->m_onTap = std::move(action);
        widget()->setAttribute(Qt::WA_Hover);
        widget()->setCursor(Qt::PointingHandCursor);
        widget()->setFocusPolicy(Qt::TabFocus);
    }
    return *this;
}

PanelView PanelView::onDoubleTap(Action action) const
{
    as<Panel>()->m_onDoubleTap = std::move(action);
    return *this;
}

PanelView PanelView::named(Text name) const
{
    node().bind(std::move(name), [panel = widget()](const QString& now) { panel->setAccessibleName(now); });
    return *this;
}

PanelView ui::panel(const View& content)
{
    return PanelView(new Panel).of(content);
}

PanelView ui::card(const View& content)
{
    return panel(content).background(Tone::Surface).border(Tone::OutlineVariant).radius(12).padding(16);
}

AnyView ui::stack(const Views& children)
{
    auto* box = new Box;
    for (const View& child : children)
        box->add(child.widget());
    return AnyView(box);
}

AnyView ui::padded(Insets insets, const View& content)
{
    auto* box = new Slot;
    box->setContentsMargins(insets);
    box->add(content.widget());
    return AnyView(box);
}

AnyView ui::centered(int maxWidth, const View& content)
{
    return view(scrollable(stack({stack({content}).width(maxWidth).align(Qt::AlignCenter)})).padding(24));
}

AnyView ui::spacer()
{
    return AnyView(new Box).grow();
}

AnyView ui::space(int pixels)
{
    return AnyView(new Box).sized(pixels, pixels);
}

AnyView ui::divider()
{
    return view(panel().background(Tone::Divider).height(1));
}

} // namespace dizur
