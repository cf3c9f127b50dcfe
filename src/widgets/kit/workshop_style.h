/*
 * Each override answers for the few elements it knows and leaves the others to QProxyStyle, so a
 * new case needs its own branch and must keep that fallback.
 */
#pragma once

#include <QProxyStyle>

namespace dizur {

/// Fusion, with the theme's scroll bars and tooltips.
class WorkshopStyle : public QProxyStyle {
public:
    WorkshopStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    // Sets the geometry that drawComplexControl() paints by: change the thumb here, not there.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
        const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;

    using QProxyStyle::polish;
    // Overriding one overload hides the others, which is why the base's are brought in above.
    void polish(QWidget* widget) override;
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override;
};

} // namespace dizur
