/*
 * Paints the buttons and chips with one widget class, whose Look picks sizes, fonts and colours.
 * button() makes the widget, ties label, icon and action to it, and hands back a ButtonView; the
 * public functions mainly choose the Look. The ButtonView methods then work on that same widget: a
 * value that can change its size asks for a new layout through changed(), one that changes only
 * colours asks for a repaint. dense() and onRemove() ask for neither, so they belong to the
 * building of the button, before it is laid out.
 */
#include "widgets/kit/buttons.h"

#include "widgets/kit/panel.h"
#include "widgets/kit/popup.h"
#include "widgets/kit/progress.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace dizur {
namespace {

// The order counts, as paintEvent() and colors() compare with Chip. The looks from Chip on get a
// corner radius of 8 and keep their fill when disabled; a filled look before it turns grey.
enum class Look { Filled, Tonal, Outlined, Text, Floating, Icon, TonalIcon, Chip, Segment, Tab };

class Button : public Widget<QAbstractButton> {
public:
    explicit Button(Look look) : m_look(look)
    {
        sizing.hugs = true;
        // Makes Qt repaint when the mouse enters or leaves, which the stronger shadow in
        // paintEvent() relies on.
        setAttribute(Qt::WA_Hover);
        // Reached with Tab but not by a click, so a press leaves the focus where it was, in a text
        // field for instance.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QString label;
    Icon glyph = Icon::None;
    Color accent;
    bool busy = false;
    bool selected = false;
    bool dense = false;
    /// False for a chip that only informs: it is drawn as a chip, and is text to the mouse, the keyboard and a screen
    /// reader alike. Its tooltip shows on hover, as a label's does.
    bool pressable = true;
    QWidget* remover = nullptr;

    void changed()
    {
        relayout(this);
        update();
    }

    QSize sizeHint() const override
    {
        const int height = m_look == Look::Floating ? 52
            : m_look == Look::Tab                   ? 44
            : m_look == Look::Chip                  ? (dense ? 24 : 32)
            : dense || m_look == Look::Segment      ? 32
                                                    : 40;
        if (label.isEmpty())
            return {height, height};
        // A filled button with an icon and a label 60.4 wide asks for 2 * 15 + 25 + 61 + 1 = 117.
        // Rounding up, with a pixel to spare, keeps paintEvent() from shortening a label that got
        // its full width.
        return {2 * sidePadding() + iconRoom() + qCeil(labelWidth()) + 1 + removerRoom(), height};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto [fill, border, ink] = colors();
        const bool round = m_look == Look::Icon || m_look == Look::TonalIcon;
        const double radius = round ? height() : m_look == Look::Floating ? 14 : m_look >= Look::Chip ? 8 : 9;
        QRectF area = rect();
        // Shadow and face are equally tall and two pixels apart: at a height of 52 the shadow
        // covers 2 to 52 and the face 0 to 50. Icon and text are then centred on the face.
        if (m_look == Look::Floating) {
            paintRounded(
                painter, area.adjusted(0, 2, 0, 0), radius, QColor(0, 0, 0, underMouse() || hasFocus() ? 90 : 55));
            area.adjust(0, 0, 0, -2);
        }
        paintRounded(painter, area, radius, fill, border);
        if (pressable)
            paintInteraction(painter, *this, area, radius, ink, isDown());
        if (m_look == Look::Tab && selected)
            paintRounded(painter, QRectF(8, height() - 3, width() - 16, 3), 1.5, ink);

        const QFontMetricsF metrics(face());
        // Takes away the same parts that sizeHint() adds, so the two must change together. A label
        // wider than this ends in an ellipsis.
        const int room = width() - 2 * sidePadding() - iconRoom() - removerRoom();
        const bool fits = labelWidth() <= room;
        const QString shown = fits ? label : metrics.elidedText(label, Qt::ElideRight, room);
        // Icon and text are centred as one block in the space beside the cross. With a width of
        // 117, an icon room of 25 and a label of 60.4, the icon starts at 15.8 and the text at
        // 40.8.
        const double left =
            (width() - removerRoom() - iconRoom() - (fits ? labelWidth() : metrics.horizontalAdvance(shown))) / 2;
        const QRectF iconArea = label.isEmpty() ? area : QRectF(left, 0, iconSide(), area.height());
        if (busy)
            paintSpinner(painter, *this, iconArea, 18, 2, WorkshopTheme::color(Tone::Primary));
        else
            paintIcon(painter, iconArea, glyph, iconSide(), ink);
        painter.setFont(face());
        painter.setPen(ink);
        // This baseline centres the capitals: at a height of 40, with capitals 10 high, it is 25,
        // and they reach from 15 to 25. Rounding keeps it on a whole pixel.
        painter.drawText(QPointF(left + iconRoom(), std::round((area.height() + metrics.capHeight()) / 2)), shown);
    }

    void resizeEvent(QResizeEvent*) override
    {
        // The cross begins 28 from the right edge, while the text of a chip ends at least 30 from
        // it: 20 from removerRoom() and 10 of padding.
        if (remover)
            remover->setGeometry(width() - 28, (height() - 24) / 2, 24, 24);
    }

    /// A press on a chip that only informs goes on to what holds it, as a press beside the cross of a chip with one.
    bool hitButton(const QPoint& point) const override { return pressable && QAbstractButton::hitButton(point); }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter clicks at once; Space goes to Qt, which clicks when the key is let go. Other keys
        // are passed on to the parent, so the arrow keys do not move the focus between buttons, as
        // QAbstractButton would have them do.
        if (!pressable)
            event->ignore();
        else if (isEnterKey(*event))
            click();
        else if (event->key() == Qt::Key_Space)
            QAbstractButton::keyPressEvent(event);
        else
            event->ignore();
    }

private:
    QFont face() const
    {
        return WorkshopTheme::font(m_look == Look::Chip ? (dense ? 12 : 13)
                : dense || m_look == Look::Segment      ? 13
                                                        : 14,
            QFont::Medium);
    }
    int sidePadding() const
    {
        return m_look == Look::Floating ? 18 : m_look == Look::Text || m_look == Look::Chip || dense ? 10 : 15;
    }
    int iconSide() const
    {
        if (label.isEmpty() && height() > 52)
            return height() / 2;
        return label.isEmpty() ? (dense ? 18 : 22) : m_look == Look::Floating ? 22 : dense ? 16 : 18;
    }
    // A busy button needs room for the spinner even without an icon. A filled one then widens by
    // 18 + 7 = 25, which is why busyWhile() calls changed().
    int iconRoom() const { return glyph == Icon::None && !busy ? 0 : iconSide() + (dense ? 5 : 7); }
    int removerRoom() const { return remover ? 20 : 0; }

    /// Measured once for each text and face: Qt lays the text out afresh for every measure, and layout asks often.
    double labelWidth() const
    {
        // The face depends on the look as well, but that never changes. A width of -1 means not
        // measured yet; without that test an empty label would match the empty cache and get -1 as
        // its width.
        if (m_measured.label != label || m_measured.dense != dense || m_measured.width < 0)
            m_measured = {label, dense, QFontMetricsF(face()).horizontalAdvance(label)};
        return m_measured.width;
    }

    struct Colors {
        QColor fill;
        QColor border;
        QColor ink;
    };

    // What the accent colours depends on the look: the ground of a filled or tonal button, the ink
    // of a text or outlined one, and nothing on a tab. An accent equal to Color() counts as not
    // set.
    Colors colors() const
    {
        const auto accentOr = [this](Color usual) { return accent == Color() ? usual : accent; };
        Color fill = Tone::Transparent;
        Color border = Tone::Transparent;
        Color ink = accent;
        switch (m_look) {
        case Look::Filled:
        case Look::Floating: fill = accentOr(Tone::Primary); break;
        case Look::Tonal:
        case Look::TonalIcon: fill = accentOr(Tone::SecondaryContainer); break;
        case Look::Outlined: border = Tone::Outline; break;
        case Look::Text: ink = accentOr(Tone::Primary); break;
        case Look::Icon:
        case Look::Segment: fill = selected ? Tone::Selected : Tone::Transparent; break;
        case Look::Tab: ink = selected ? Tone::Primary : Tone::OnSurfaceVariant; break;
        case Look::Chip:
            fill = selected ? Tone::PrimaryContainer : accentOr(Tone::SurfaceLow);
            border = selected       ? Color(Tone::Primary).withOpacity(0.6)
                : accent == Color() ? Tone::OutlineVariant
                                    : Tone::Transparent;
            break;
        }
        // A filled ground decides the ink, whatever was chosen above. A selected icon button thus
        // takes the foreground of Tone::Selected.
        const bool filled = fill != Color(Tone::Transparent);
        if (filled)
            ink = fill.foreground();
        if (!isEnabled() && filled && m_look < Look::Chip) {
            fill = Color(Tone::OnSurface).withOpacity(0.1);
            ink = Tone::OnSurface;
        }
        return {fill.resolve(), border.withOpacity(isEnabled() ? 1 : 0.4).resolve(),
            textColorOf(this, ink, m_look == Look::Icon ? Tone::OnSurfaceVariant : Tone::OnSurface)};
    }

    Look m_look;
    mutable struct {
        QString label;
        bool dense = false;
        double width = -1;
    } m_measured;
};

/// A screen reader hears a chip that only informs as text, which offers nothing to press.
QAccessibleInterface* informativeChipAccessible(const QString&, QObject* object)
{
    // Null leaves the object to Qt's other factories, so a pressable button is still announced as
    // a button.
    auto* button = dynamic_cast<Button*>(object);
    return button && !button->pressable ? new QAccessibleWidget(button, QAccessible::StaticText) : nullptr;
}

ButtonView button(Look look, Text label, Value<Icon> icon, Action action)
{
    auto* widget = new Button(look);
    // Known before anything is named, which a screen reader may already hear.
    widget->pressable = look != Look::Chip || bool(action);
    if (!widget->pressable) {
        static const bool installed = (QAccessible::installFactory(informativeChipAccessible), true);
        Q_UNUSED(installed);
    }
    const bool iconOnly = look == Look::Icon || look == Look::TonalIcon;
    // Icon buttons draw no label but keep the text as name and tooltip. Line breaks become spaces,
    // since paintEvent() draws a single line; the accessible name keeps them.
    widget->bind(label, [widget, iconOnly](const QString& now) {
        widget->label = iconOnly ? QString() : QString(now).replace(u'\n', u' ');
        widget->setAccessibleName(now);
        widget->changed();
    });
    widget->bind(std::move(icon), [widget](Icon now) {
        widget->glyph = now;
        widget->changed();
    });
    QObject::connect(widget, &Button::clicked, [widget, action] {
        // The action may have been disabled by the click before this one, and the screen not yet refreshed.
        flushUpdates();
        if (widget->isEnabled())
            perform(widget, action);
    });
    return iconOnly ? ButtonView(widget).tooltip(label) : ButtonView(widget);
}

// The button gets an empty action, and a second connection opens the menu. items() runs on each
// click, so the menu shows what holds at that moment. Look::Chip would not do here: without an
// action it takes no presses.
ButtonView withMenu(Look look, Text label, Value<Icon> icon, MenuItems items)
{
    const ButtonView result = button(look, std::move(label), std::move(icon), {});
    auto* anchor = static_cast<Button*>(result.widget());
    QObject::connect(
        anchor, &Button::clicked, [anchor, items] { perform(anchor, [=] { showMenu(anchor, items()); }); });
    return result;
}

} // namespace

ButtonView ButtonView::busyWhile(Condition busy) const
{
    node().bind(busy, [button = as<Button>()](bool now) {
        button->busy = now;
        button->changed();
    });
    // Also keeps a second click from starting the work again while the first still runs.
    return disabledWhen(busy);
}

ButtonView ButtonView::selectedWhen(Condition selected) const
{
    node().bind(std::move(selected), [button = as<Button>()](bool now) {
        button->selected = now;
        button->setProperty("selected", now);
        button->update();
    });
    return *this;
}

ButtonView ButtonView::destructive() const
{
    // On a filled button the ground takes the error colour, on a text button the label does.
    return color(Tone::Error);
}

ButtonView ButtonView::color(Value<Color> color) const
{
    node().bind(std::move(color), [button = as<Button>()](Color now) {
        button->accent = now;
        button->update();
    });
    return *this;
}

ButtonView ButtonView::dense() const
{
    as<Button>()->dense = true;
    return *this;
}

ButtonView ButtonView::onRemove(const QString& name, Action action) const
{
    const View cross = iconButton(Icon::Close, name, std::move(action)).dense();
    // With the chip as its parent, the cross is deleted along with it; resizeEvent() gives it its
    // place.
    cross.widget()->setParent(widget());
    as<Button>()->remover = cross.widget();
    return *this;
}

ButtonView ui::filledButton(Text label, Action action)
{
    return filledButton(label, Icon::None, action);
}
ButtonView ui::tonalButton(Text label, Action action)
{
    return tonalButton(label, Icon::None, action);
}
ButtonView ui::outlinedButton(Text label, Action action)
{
    return outlinedButton(label, Icon::None, action);
}
ButtonView ui::textButton(Text label, Action action)
{
    return textButton(label, Icon::None, action);
}
ButtonView ui::filledButton(Text label, Value<Icon> icon, Action action)
{
    return button(Look::Filled, label, icon, action);
}
ButtonView ui::tonalButton(Text label, Value<Icon> icon, Action action)
{
    return button(Look::Tonal, label, icon, action);
}
ButtonView ui::outlinedButton(Text label, Value<Icon> icon, Action action)
{
    return button(Look::Outlined, label, icon, action);
}
ButtonView ui::textButton(Text label, Value<Icon> icon, Action action)
{
    return button(Look::Text, label, icon, action);
}
ButtonView ui::floatingButton(Text label, Value<Icon> icon, Action action)
{
    return button(Look::Floating, label, icon, action);
}
ButtonView ui::segmentButton(Text label, Value<Icon> icon, Action action)
{
    return button(Look::Segment, label, icon, action);
}
ButtonView ui::tabButton(Text label, Value<Icon> icon, Action action)
{
    return button(Look::Tab, label, icon, action);
}
ButtonView ui::iconButton(Value<Icon> icon, Text name, Action action)
{
    return button(Look::Icon, name, icon, action);
}
ButtonView ui::tonalIconButton(Value<Icon> icon, Text name, Action action)
{
    return button(Look::TonalIcon, name, icon, action);
}
ButtonView ui::menuButton(Value<Icon> icon, Text name, MenuItems items)
{
    return withMenu(Look::Icon, name, icon, items);
}
ButtonView ui::labelledMenuButton(Text label, Value<Icon> icon, MenuItems items)
{
    return withMenu(Look::Outlined, label, icon, items);
}

ButtonView ui::chip(Text label, Value<Icon> icon, Action action)
{
    const ButtonView result = button(Look::Chip, std::move(label), std::move(icon), action);
    if (!action) {
        // It still takes the mouse, so that its tooltip shows on hover; hitButton() passes each press on.
        auto* informative = result.widget();
        // These three take back what the constructor gives to every look: the repaint on hover,
        // the focus by Tab and the hand cursor.
        informative->setAttribute(Qt::WA_Hover, false);
        informative->setFocusPolicy(Qt::NoFocus);
        informative->unsetCursor();
    }
    return result;
}

ButtonView ui::filterChip(Text label, Bound<bool> selected)
{
    // The check mark adds 18 + 7 = 25 to the width, so a chip whose label is 40 wide goes from 61
    // to 86 when it is selected.
    const auto mark = [selected] { return selected.get() ? Icon::Check : Icon::None; };
    return chip(std::move(label), mark, [selected] {
        return selected.set(!selected.get());
    }).selectedWhen(selected.get);
}

} // namespace dizur
