/*
 * Builds the kit's check boxes, switches, radio rows and sliders on Qt's own widgets, with
 * painting and mouse handling of their own. What they show comes from a binding to the model, and
 * what the user does goes back as an action that sets the model. The row variants pair a mark with
 * a list row and give both an action that makes the same change.
 */
#include "widgets/kit/choices.h"

#include "widgets/kit/panel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QSlider>

namespace dizur {
namespace {

/// Shows its bound state and nothing else: a click only asks for the change.
class Mark : public Widget<QCheckBox> {
public:
    enum class Shape { Box, Switch, Radio };

    Mark(Shape shape, Text name, Condition checked, Action toggle) : m_shape(shape), m_toggle(std::move(toggle))
    {
        sizing.hugs = true;
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        bind(std::move(name), [this](const QString& now) { setAccessibleName(now); });
        bind(std::move(checked), [this](bool now) { setChecked(now); });
    }

    QSize sizeHint() const override { return {m_shape == Shape::Switch ? 48 : 30, 30}; }

protected:
    // QCheckBox by itself takes clicks only where its style puts the indicator and label; here the
    // whole rectangle counts.
    bool hitButton(const QPoint& point) const override { return rect().contains(point); }
    // The base class would flip the check state here. Leaving that out keeps the mark true to the
    // model: only the binding's setChecked() moves it.
    void nextCheckState() override { perform(this, m_toggle); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ink = textColorOf(this, isChecked() ? Tone::Primary : Tone::OnSurfaceVariant);
        paintInteraction(painter, *this, rect(), 15, ink, isDown());
        if (m_shape == Shape::Box)
            return paintIcon(painter, rect(), isChecked() ? Icon::CheckBox : Icon::CheckBoxOutlineBlank, 22, ink);
        if (m_shape == Shape::Radio)
            return paintIcon(
                painter, rect(), isChecked() ? Icon::RadioButtonChecked : Icon::RadioButtonUnchecked, 22, ink);

        // The track is 42 by 24. Checked, the knob is 42 - 21 - 3 = 18 wide and as high, a circle
        // at the right end; unchecked, it is 42 - 6 - 24 = 12 each way at the left.
        const QRectF track(3, height() / 2.0 - 12, 42, 24);
        const QColor outline = textColorOf(this, Tone::Outline);
        if (isChecked()) {
            paintRounded(painter, track, 12, ink);
            paintRounded(painter, track.adjusted(21, 3, -3, -3), 9, WorkshopTheme::color(Tone::OnPrimary));
        } else {
            paintRounded(painter, track, 12, WorkshopTheme::color(Tone::SurfaceHighest), outline, 1.5);
            paintRounded(painter, track.adjusted(6, 6, -24, -6), 6, outline);
        }
    }

private:
    Shape m_shape;
    Action m_toggle;
};

class Slider : public Widget<QSlider> {
public:
    Slider()
    {
        sizing.fillsWidth = true;
        setOrientation(Qt::Horizontal);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

    Action onRelease;

    QSize sizeHint() const override { return {200, 32}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ink = textColorOf(this, Tone::Primary);
        const QRectF track(margin, height() / 2.0 - 2, width() - 2 * margin, 4);
        // At width 200 the track is 174 long, so position 500 of 1000 gives 87 and a thumb from 92
        // to 108. The maximum must stay above zero.
        const double length = track.width() * value() / maximum();
        const QRectF thumb(margin + length - 8, height() / 2.0 - 8, 16, 16);
        paintRounded(painter, track, 2, WorkshopTheme::color(Tone::SurfaceHighest));
        paintRounded(painter, {track.topLeft(), QSizeF(length, 4)}, 2, ink);
        paintInteraction(painter, *this, thumb.adjusted(-5, -5, 5, 5), 13, ink, isSliderDown());
        paintRounded(painter, thumb, 8, ink);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        setSliderDown(event->button() == Qt::LeftButton);
        mouseMoveEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Reverses the arithmetic of paintEvent(): at width 226, x = 63 is 50 of 200, position 250
        // of 1000. Past either end setValue() keeps to the range, and std::max avoids dividing by
        // zero in a very narrow widget.
        if (isSliderDown())
            setValue(qRound((event->position().x() - margin) / std::max(1, width() - 2 * margin) * maximum()));
    }

    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (isSliderDown())
            perform(this, onRelease);
        setSliderDown(false);
        update();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        QSlider::keyPressEvent(event);
        // QSlider ignores a key that it has no use for, and such a key does not count as a
        // release.
        if (event->isAccepted())
            perform(this, onRelease);
    }

    /// The wheel scrolls the page.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    // Half the thumb, 8, and the 5 that its interaction area reaches beyond it, so both fit at
    // either end.
    static constexpr int margin = 13;
};

/// What a click makes of it.
Callback<bool()> flipped(const Bound<bool>& state)
{
    // Read at the click, not when the control is built.
    return [state] { return !state.get(); };
}

/// The mark takes the focus, so the row itself does not.
RowView markedRow(const Text& label, Action action)
{
    const RowView result = listRow(label).dense().padding(4).onTap(std::move(action));
    result.widget()->setFocusPolicy(Qt::NoFocus);
    return result;
}

/// The mark and its row, when there is one, note the user's changes in one InputMark.
AnyView markOf(Mark::Shape shape, const Text& name, const Bound<bool>& state, InputMark* input)
{
    const AnyView mark = make<Mark>(shape, name, state.get, input->setting(state, flipped(state)));
    // From here the mark owns the input, which is destroyed with it.
    input->setParent(mark.widget());
    return mark;
}

RowView markedRowOf(Mark::Shape shape, const Text& label, const Bound<bool>& state)
{
    auto* input = new InputMark;
    const AnyView mark = markOf(shape, label, state, input);
    const RowView row = markedRow(label, input->setting(state, flipped(state)));
    return shape == Mark::Shape::Box ? row.leading(mark) : row.trailing(mark);
}

} // namespace

AnyView ui::checkMark(Text name, Bound<bool> checked)
{
    return markOf(Mark::Shape::Box, name, checked, new InputMark);
}

AnyView ui::switchMark(Text name, Bound<bool> on)
{
    return markOf(Mark::Shape::Switch, name, on, new InputMark);
}

RowView ui::checkbox(Text label, Bound<bool> checked)
{
    return markedRowOf(Mark::Shape::Box, label, checked);
}

RowView ui::switchRow(Text label, Bound<bool> on)
{
    return markedRowOf(Mark::Shape::Switch, label, on);
}

RowView detail::radioRow(Text label, Condition chosen, Action choose)
{
    return markedRow(label, choose).leading(make<Mark>(Mark::Shape::Radio, label, chosen, choose));
}

AnyView ui::slider(Text name, Bound<double> value, double from, Value<double> to, int steps, Action onRelease)
{
    auto* widget = new Slider;
    // A continuous slider gets 1000 as its maximum, and an arrow key moves it by 10, 1 % of the
    // range.
    widget->setMaximum(steps > 0 ? steps : 1000);
    widget->setSingleStep(steps > 0 ? 1 : 10);
    widget->onRelease = std::move(onRelease);
    widget->bind(std::move(name), [widget](const QString& now) { widget->setAccessibleName(now); });
    widget->bind([=] {
        // Without the blocker, showing the model would write it back rounded: from 0 to 10, 3.333
        // lands on position 333 and would return as 3.33.
        const QSignalBlocker blocker(widget);
        // The model does not move the thumb during a drag. An empty range is skipped, as it would
        // divide by zero.
        if (!widget->isSliderDown() && to() > from)
            widget->setValue(qRound(std::clamp((value.get() - from) / (to() - from), 0.0, 1.0) * widget->maximum()));
    });
    // With from = 1, to = 3 and four steps, position 1 sets 1 + 2 * 1 / 4 = 1.5.
    QObject::connect(widget, &QSlider::valueChanged,
        [=](int step) { perform(widget, [=] { return value.set(from + (to() - from) * step / widget->maximum()); }); });
    return AnyView(widget);
}

} // namespace dizur
