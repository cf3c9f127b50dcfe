#pragma once

#include "widgets/kit/layout.h"

namespace dizur {
inline namespace ui {

AnyView spinner(int size = 32);

/// From 0 to 1. With no fraction it shows only that work goes on.
AnyView progressBar(Value<std::optional<double>> fraction = {});

/// These three fill the room that they get, and stand in its middle.
AnyView loadingState(Text message = {});
AnyView emptyState(Icon icon, Text message, const View& action = {});
/// `other` stands beside the retry button, as a second way forward.
AnyView errorState(Text message, Action retry = {}, const QString& retryLabel = u"Försök igen"_s, View other = {});

/// A notice on a tinted ground, such as Tone::WarningContainer. It is hidden while its text is empty.
PanelView banner(Value<Color> ground, Value<Icon> icon, Text message, const View& trailing = {});

/// A small tinted tag, such as a status.
PanelView badge(Text label, Value<Color> ground = Tone::SurfaceHighest);

} // namespace ui

/// Paints one frame, and has `widget` repainted for the next.
void paintSpinner(QPainter& painter, QWidget& widget, QRectF area, int size, double stroke, const QColor& color);

} // namespace dizur
