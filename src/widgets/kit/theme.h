#pragma once

#include "widgets/kit/icon.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

class QObject;
class QPainter;
class QRectF;

namespace dizur {

/// A colour's role in the workshop palette.
enum class Tone {
    Inherit, ///< the text colour of whatever lies behind
    Transparent,
    Primary,
    OnPrimary,
    PrimaryContainer,
    OnPrimaryContainer,
    Secondary,
    OnSecondary,
    SecondaryContainer,
    OnSecondaryContainer,
    Tertiary,
    OnTertiary,
    TertiaryContainer,
    OnTertiaryContainer,
    Error,
    OnError,
    ErrorContainer,
    OnErrorContainer,
    Warning,
    WarningContainer,
    OnWarningContainer,
    Success,
    Info,
    Surface,
    OnSurface,
    OnSurfaceVariant,
    SurfaceLowest,
    SurfaceLow,
    SurfaceHigh,
    SurfaceHighest,
    Outline,
    OutlineVariant,
    TitleBar,
    Divider,
    InputFill,
    Page,
    Selected,
    Tooltip,
    TooltipBorder,
    Snack,
    SnackAction,
};

/// A role, or a fixed colour for the few things that have one. Resolved when painted, so it follows the theme.
class Color {
public:
    Color(Tone tone = Tone::Inherit) : m_tone(tone) {}
    Color(const QColor& fixed) : Color(fixed.rgba(), fixed.rgba()) {}
    Color(QRgb light, QRgb dark) : m_light(light), m_dark(dark) {}

    Color withOpacity(double opacity) const;
    QColor resolve() const;

    /// The colour of text on this background.
    Color foreground() const;

    bool operator==(const Color&) const = default;

private:
    std::optional<Tone> m_tone;
    QRgb m_light = 0;
    QRgb m_dark = 0;
    double m_opacity = 1;
};

namespace WorkshopTheme {

/// Loads the fonts and sets the application's style. Does nothing a second time.
void install();

bool isDark();

/// Fades to the other theme in 200 ms.
void setDark(bool dark);

QColor color(Tone tone);
QFont font(int pixelSize = 14, QFont::Weight weight = QFont::Normal);

} // namespace WorkshopTheme

/// Calls `step` with values from 0 to 1, for as long as `context` lives. A later animation of `context` replaces it.
void animate(QObject* context, int milliseconds, std::function<void(double)> step);

/// When off, every animation goes straight to its end.
void setAnimationsEnabled(bool enabled);
bool animationsEnabled();

/// Centred in `area`.
void paintIcon(QPainter& painter, const QRectF& area, Icon icon, int size, const QColor& color);

/// A rounded rectangle whose border lies inside `area`.
void paintRounded(QPainter& painter, const QRectF& area, double radius, const QColor& fill,
    const QColor& border = Qt::transparent, double borderWidth = 1);

void paintShadow(QPainter& painter, const QRectF& area, double radius);

} // namespace dizur
