#pragma once

#include "widgets/kit/node.h"

namespace dizur {

/// The widget behind card() and panel().
class Panel : public Box {
public:
    void setBackground(Color color);
    bool isTappable() const { return bool(m_onTap); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PanelView;

    Color m_background = Tone::Transparent;
    Color m_border = Tone::Transparent;
    double m_borderWidth = 1;
    int m_radius = 0;
    bool m_pressed = false;
    Action m_onTap;
    Action m_onDoubleTap;
};

/// The wash of a hovered or pressed control, and the ring of one that the keyboard has focused.
void paintInteraction(QPainter& painter, const QWidget& control, QRectF area, double radius, QColor tint, bool pressed);

bool isEnterKey(const QKeyEvent& event);

} // namespace dizur
