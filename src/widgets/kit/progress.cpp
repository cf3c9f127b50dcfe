/*
 * Paints the spinner and the progress bar, and builds the loading, empty and error states, banners
 * and tags from other views. Both animations take their position from nextPhase(), which reads the
 * clock and schedules the next repaint, so neither keeps a frame counter. The three states share
 * inTheMiddle(), which centres their parts in the room they get.
 */
#include "widgets/kit/progress.h"

#include "core/numbers.h"
#include "widgets/kit/buttons.h"
#include "widgets/kit/label.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

namespace dizur {
namespace {

/// Where a cycle of this length stands, from 0 to 1. Asks for the widget's next frame, so only what is painted
/// animates.
double nextPhase(QWidget& widget, int cycleMilliseconds)
{
    // Without animations the phase is fixed and no frame is asked for, so the picture stands
    // still.
    if (!animationsEnabled())
        return 0.5;
    // Kept on the widget itself: a widget made in the memory of one just deleted has nothing of its frames.
    static const char* const frameAsked = "dizurFrameAsked";
    // One timer at a time: a repaint for another reason within the 30 milliseconds does not start
    // a second chain. The widget is the timer's context, so the callback is dropped if the widget
    // is deleted.
    if (!widget.property(frameAsked).toBool()) {
        widget.setProperty(frameAsked, true);
        QTimer::singleShot(30, &widget, [&widget] {
            widget.setProperty(frameAsked, false);
            widget.update();
        });
    }
    QElapsedTimer now;
    now.start();
    // Taken from the clock, so late frames do not slow the cycle. At 3150 milliseconds, a cycle of
    // 1400 stands at 350 / 1400 = 0.25.
    return double(now.msecsSinceReference() % cycleMilliseconds) / cycleMilliseconds;
}

class Spinner : public Widget<> {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintSpinner(painter, *this, rect(), height(), height() > 24 ? 3.5 : 2, WorkshopTheme::color(Tone::Primary));
    }
};

class ProgressBar : public Widget<> {
public:
    std::optional<double> fraction;

    QSize sizeHint() const override { return {160, 4}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintRounded(painter, rect(), 4, WorkshopTheme::color(Tone::SurfaceHighest));
        // Without a fraction, a block 0.4 wide runs from -0.4, just outside the left edge, to 1,
        // just outside the right. The still phase of 0.5 puts it at 0.3, in the middle.
        const double from = fraction ? 0 : nextPhase(*this, 1400) * 1.4 - 0.4;
        const double length = fraction ? std::clamp(*fraction, 0.0, 1.0) : 0.4;
        paintRounded(
            painter, QRectF(from * width(), 0, length * width(), height()), 4, WorkshopTheme::color(Tone::Primary));
    }
};

AnyView inTheMiddle(const Views& parts)
{
    const AnyView result =
        stack({column(parts).gap(12).padding(24).alignItems(Qt::AlignHCenter).maxWidth(560).align(Qt::AlignCenter)});
    result.node().sizing.fillsHeight = result.node().sizing.fillsWidth = true;
    return result;
}

} // namespace

void paintSpinner(QPainter& painter, QWidget& widget, QRectF area, int size, double stroke, const QColor& color)
{
    // The pen lies half outside its path, so the ring is smaller by one stroke: size 32 with
    // stroke 3.5 gives 28.5 and still fills 32.
    QRectF ring(0, 0, size - stroke, size - stroke);
    ring.moveCenter(area.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, and negative ones run clockwise. A phase of 0.25
    // starts the arc at -90 degrees; it spans 270, which leaves a quarter open.
    painter.drawArc(ring, int(-nextPhase(widget, 900) * 360 * 16), 270 * 16);
    painter.restore();
}

AnyView ui::spinner(int size)
{
    const AnyView result = make<Spinner>().sized(size, size);
    result.widget()->setAccessibleName(u"Arbetar"_s);
    return result;
}

AnyView ui::progressBar(Value<std::optional<double>> fraction)
{
    auto* bar = new ProgressBar;
    bar->sizing.fillsWidth = true;
    bar->setAccessibleName(u"Förlopp"_s);
    // Keeps the painted value and the spoken one together: 0.426 is read as 43 %, and a value
    // above 1 as 100 %.
    bar->bind(std::move(fraction), [bar](std::optional<double> now) {
        bar->fraction = now;
        // A bar that knows how far it has come says so; one that only shows that work goes on says nothing more.
        bar->setAccessibleDescription(now ? intText(qRound(std::clamp(*now, 0.0, 1.0) * 100)) + u" %"_s : QString());
        bar->update();
    });
    return AnyView(bar);
}

AnyView ui::loadingState(Text message)
{
    return inTheMiddle({spinner(), text(std::move(message)).muted().centered()});
}

AnyView ui::emptyState(Icon glyph, Text message, const View& action)
{
    return inTheMiddle(
        {icon(glyph).size(48).color(Tone::Outline), text(std::move(message)).muted().centered(), action});
}

AnyView ui::errorState(Text message, Action retry, const QString& retryLabel, View other)
{
    // Passed on by copy: the order in which arguments are evaluated is not fixed, so a move could
    // empty `retry` before it is tested.
    const View retryButton = onlyIf(bool(retry), outlinedButton(retryLabel, Icon::Refresh, retry));
    return inTheMiddle({
        icon(Icon::ErrorOutline).size(48).color(Tone::Error),
        text(std::move(message)).centered().selectable(),
        other ? View(wrap({retryButton, other}).gap(8)) : retryButton,
    });
}

PanelView ui::banner(Value<Color> ground, Value<Icon> glyph, Text message, const View& trailing)
{
    // The text and the visibility condition both read the message, so it is copied for each and
    // not moved. The same holds for the label in badge().
    return panel(row({icon(std::move(glyph)).size(20), text(message).selectable().grow(), trailing}).gap(12))
        .background(std::move(ground))
        .radius(10)
        .padding({14, 10})
        .visibleWhen([message] { return !message().isEmpty(); });
}

PanelView ui::badge(Text label, Value<Color> ground)
{
    const PanelView result = panel(text(label).size(11).bold().letterSpacing(0.2).lines(1))
                                 .background(std::move(ground))
                                 .radius(6)
                                 .padding({7, 3})
                                 .visibleWhen([label] { return !label().isEmpty(); });
    result.node().sizing.hugs = true;
    return result;
}

} // namespace dizur
