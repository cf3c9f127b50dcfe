/*
 * Shows two panes with a movable handle between them, or one pane alone. The handle knows nothing
 * of the layout: it reports distances in pixels, which moveHandle() turns into a ratio before
 * arranging again. What is visible is decided by shown(), which both the visibility conditions and
 * arrange() consult, so the two agree.
 */
#include "widgets/kit/split_view.h"

#include <QKeyEvent>
#include <QPainter>

namespace dizur {

namespace {

constexpr int handleWidth = 9;

class SplitHandle : public Widget<> {
public:
    explicit SplitHandle(Callback<void(double)> moveBy) : m_moveBy(std::move(moveBy))
    {
        setCursor(Qt::SplitHCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(u"Ändra panelernas bredd"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), WorkshopTheme::color(hasFocus() ? Tone::PrimaryContainer : Tone::SurfaceHigh));
        const QRectF grip(QRectF(rect()).center() - QPointF(8, 8), QSizeF(16, 16));
        paintIcon(painter, grip, Icon::DragIndicator, 14, WorkshopTheme::color(Tone::OnSurfaceVariant));
    }

    void mousePressEvent(QMouseEvent* event) override { m_pointerX = event->globalPosition().x(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const double x = event->globalPosition().x();
        // Global coordinates are needed because the handle moves along with the drag, which would
        // shift local ones. Each call passes on the distance since the previous event.
        m_moveBy(x - std::exchange(m_pointerX, x));
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
            m_moveBy(event->key() == Qt::Key_Left ? -24 : 24);
        else
            event->ignore();
    }

private:
    Callback<void(double)> m_moveBy;
    double m_pointerX = 0;
};

class SplitView : public Box {
public:
    SplitView(const View& left, const View& right, Value<Panes> wanted, SplitRule rule)
        : m_left(left.widget()), m_right(right.widget()), m_wanted(std::move(wanted)), m_rule(rule)
    {
        sizing.fillsWidth = sizing.fillsHeight = true;
        add(view(left).visibleWhen([this] { return shown() != Panes::Right; }).widget());
        add(view(m_handle).visibleWhen([this] { return shown() == Panes::Both; }).widget());
        add(view(right).visibleWhen([this] { return shown() != Panes::Left; }).widget());
    }

protected:
    void arrange(QRect area) override
    {
        // The new width class is stored before stateChanged(), so that conditions evaluated from
        // there see it. It is called only when the threshold is crossed, not on every resize.
        if (const bool wide = area.width() >= m_rule.bothFrom; wide != std::exchange(m_wide, wide))
            stateChanged();
        if (shown() != Panes::Both)
            return place(shown() == Panes::Left ? m_left : m_right, area);
        const int wanted = qRound(m_rule.ratio * area.width());
        // At 1000 wide with a ratio of 0.5, minLeft 300 and minRight 600, the wanted 500 is cut to
        // 400; the handle takes 400 to 409 and the right pane the other 591. When both minimums
        // cannot be met, minLeft wins.
        const int left = std::max(m_rule.minLeft, std::min(wanted, area.width() - m_rule.minRight));
        place(m_left, {area.left(), area.top(), left, area.height()});
        place(m_handle, {area.left() + left, area.top(), handleWidth, area.height()});
        place(m_right, area.adjusted(left + handleWidth, 0, 0, 0));
    }

private:
    // Only Panes::Both depends on the width; a single pane asked for is shown at any width.
    Panes shown() const { return m_wanted() == Panes::Both && !m_wide ? Panes::Right : m_wanted(); }

    void moveHandle(double distance)
    {
        // A distance of 24 in a width of 1000 changes the ratio by 0.024. Keeping a ratio instead
        // of pixels lets the split scale when the window is resized.
        m_rule.ratio = std::clamp(m_rule.ratio + distance / width(), m_rule.minRatio, m_rule.maxRatio);
        arrange(contentsRect());
    }

    QWidget* m_left;
    QWidget* m_right;
    QWidget* m_handle = new SplitHandle([this](double distance) { moveHandle(distance); });
    Value<Panes> m_wanted;
    SplitRule m_rule;
    bool m_wide = true;
};

} // namespace

AnyView ui::splitView(const View& left, const View& right, Value<Panes> shown, SplitRule rule)
{
    return make<SplitView>(left, right, std::move(shown), rule);
}

} // namespace dizur
