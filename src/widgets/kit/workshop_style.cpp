/*
 * Replaces Fusion's scroll bars and tooltips with flat rounded shapes in theme colours and passes
 * all else to the base style. For a scroll bar, subControlRect() works out the thumb and the track
 * on either side of it, and drawComplexControl() paints the thumb from that same rectangle, so
 * what is drawn and what is clicked agree. For a tooltip, drawPrimitive() paints the panel and
 * styleHint() supplies the mask that rounds the window itself.
 */
#include "widgets/kit/workshop_style.h"

#include "widgets/kit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOption>

namespace dizur {
namespace {

// Shared by the painted border and the window mask: were they to differ, the mask would cut into
// the border or leave corners outside it.
constexpr int tooltipRadius = 7;

} // namespace

WorkshopStyle::WorkshopStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

int WorkshopStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return 12;
    case PM_ToolTipLabelFrameWidth: return 6;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect WorkshopStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl part, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);

    const bool vertical = bar->orientation == Qt::Vertical;
    const int length = vertical ? bar->rect.height() : bar->rect.width();
    // Widened to 64 bits before subtracting, as a range near the limits of int would overflow; at
    // least 1, as it is a divisor.
    const qint64 whole = std::max<qint64>(1, qint64(bar->maximum) - bar->minimum + bar->pageStep);
    // The thumb takes the share of the track that a page has of the whole, but at least 36 pixels,
    // or the full track where that is shorter. With a track of 400, a range of 0 to 600 and a page
    // of 200, it is 400 * 200 / 800 = 100 long.
    const int thumb = std::min(length, std::max(36, int(length * qint64(bar->pageStep) / whole)));
    // The thumb travels over what it leaves free: in that example position 300 of 600 puts it at
    // 150 of 300, with the page areas at 0 to 150 and 250 to 400.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb);
    const auto span = [&](int from, int size) {
        return vertical ? QRect(0, from, bar->rect.width(), size) : QRect(from, 0, size, bar->rect.height());
    };
    switch (part) {
    case SC_ScrollBarSlider: return span(start, thumb);
    case SC_ScrollBarSubPage: return span(0, start);
    case SC_ScrollBarAddPage: return span(start + thumb, length - start - thumb);
    case SC_ScrollBarGroove: return bar->rect;
    // The arrow buttons get an empty rectangle, so the groove can run the full length of the bar.
    default: return {};
    }
}

void WorkshopStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const QMargins inset(2, 2, 2, 2);
    const bool hovered = option->state & (State_MouseOver | State_Sunken);
    if (hovered)
        paintRounded(*painter, option->rect - inset, 8, WorkshopTheme::color(Tone::SurfaceLow));
    // The inset of 2 on either side leaves a thumb 8 wide in a bar of 12.
    paintRounded(*painter, subControlRect(control, option, SC_ScrollBarSlider, widget) - inset, 8,
        Color(Tone::Outline).withOpacity(hovered ? 1 : 0.6).resolve());
}

void WorkshopStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element != PE_PanelTipLabel)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    const QColor fill = WorkshopTheme::color(Tone::Tooltip);
    // Fills the square corners too, so that no pixel at the edge of the rounded shape is left
    // unpainted; the mask from styleHint() then takes the corners off.
    painter->fillRect(option->rect, fill);
    paintRounded(*painter, option->rect, tooltipRadius, fill, WorkshopTheme::color(Tone::TooltipBorder));
}

void WorkshopStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The bar paints no more than its thumb when not hovered, so Qt has to draw what lies behind
    // it first; marked opaque, it would keep stale pixels there.
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int WorkshopStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return u'•';
    // The cast gives null when the caller passed no mask to fill in, and the hint then goes to the
    // base style.
    if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(data); mask && hint == SH_ToolTip_Mask) {
        QPainterPath outline;
        outline.addRoundedRect(option->rect, tooltipRadius, tooltipRadius);
        mask->region = outline.toFillPolygon().toPolygon();
        return true;
    }
    return QProxyStyle::styleHint(hint, option, widget, data);
}

} // namespace dizur
