#pragma once

#include "widgets/kit/view.h"

namespace dizur {

class ButtonView : public ViewOf<ButtonView> {
public:
    using ViewOf::ViewOf;

    /// Disables it, and shows a spinner in place of its icon.
    ButtonView busyWhile(Condition busy) const;
    /// Marks an icon button or a chip as the chosen one.
    ButtonView selectedWhen(Condition selected) const;
    /// In the error colour.
    ButtonView destructive() const;
    /// The fill of a filled button or a chip; the text of any other.
    ButtonView color(Value<Color> color) const;
    /// 32 high in place of 40.
    ButtonView dense() const;
    /// A cross at the end of a chip, with this tooltip.
    ButtonView onRemove(const QString& name, Action action) const;
};

struct MenuItem {
    QString label;
    Action action;
    Icon icon = Icon::None;
    bool enabled = true;
    bool checked = false;
    bool startsGroup = false; ///< has a line above it
    quint32 swatch = 0;
};

/// Read when the menu opens.
class MenuItems : public Value<QList<MenuItem>> {
public:
    using Value::Value;
    MenuItems(std::initializer_list<MenuItem> items) : Value(QList<MenuItem>(items)) {}
};

inline namespace ui {

ButtonView filledButton(Text label, Action action);
ButtonView filledButton(Text label, Value<Icon> icon, Action action);
ButtonView tonalButton(Text label, Action action);
ButtonView tonalButton(Text label, Value<Icon> icon, Action action);
ButtonView outlinedButton(Text label, Action action);
ButtonView outlinedButton(Text label, Value<Icon> icon, Action action);
ButtonView textButton(Text label, Action action);
ButtonView textButton(Text label, Value<Icon> icon, Action action);
ButtonView floatingButton(Text label, Value<Icon> icon, Action action);

/// The name is its tooltip too.
ButtonView iconButton(Value<Icon> icon, Text name, Action action);
ButtonView tonalIconButton(Value<Icon> icon, Text name, Action action);

/// An icon button, or an outlined button, that opens a menu.
ButtonView menuButton(Value<Icon> icon, Text name, MenuItems items);
ButtonView labelledMenuButton(Text label, Value<Icon> icon, MenuItems items);

/// With no action it only informs: clicks go to what holds it, and its tooltip shows on hover.
ButtonView chip(Text label, Value<Icon> icon = Icon::None, Action action = {});
/// A chip that is on or off.
ButtonView filterChip(Text label, Bound<bool> selected);

/// One segment of segmented(), or one tab of tabs().
ButtonView segmentButton(Text label, Value<Icon> icon, Action action);
ButtonView tabButton(Text label, Value<Icon> icon, Action action);

} // namespace ui
} // namespace dizur
