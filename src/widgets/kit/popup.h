#pragma once

#include "widgets/kit/buttons.h"

#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QListWidget;

namespace dizur {

/// A list that hangs from a control, inside the window: a menu, a drop-down's options or a field's suggestions.
class Popup : public Box {
public:
    /// A modal popup takes the keyboard, and gets a filter field when it is long. Any other leaves the focus where it
    /// is.
    Popup(QWidget* anchor, bool modal);

    /// Each action is carried out as the anchor's.
    void setItems(QList<MenuItem> items);

    /// Up, down, Enter and Escape. Tells whether it took the key.
    bool handleKey(const QKeyEvent& event);
    void dismiss();

protected:
    void arrange(QRect area) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    void fillList();
    void pick(int row);

    QPointer<QWidget> m_anchor;
    QList<MenuItem> m_items;
    QList<qsizetype> m_shown;
    QLineEdit* m_filter;
    QListWidget* m_list;
    QRect m_frame;
    bool m_modal;
};

void showMenu(QWidget* anchor, QList<MenuItem> items);

inline namespace ui {

/// Opens the menu at the pointer when the right button is pressed on the content.
AnyView withContextMenu(const View& content, MenuItems items);

} // namespace ui

} // namespace dizur
