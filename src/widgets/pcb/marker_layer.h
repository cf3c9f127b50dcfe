#pragma once

#include "models/pcb/pcb_markers.h"
#include "widgets/pcb/link_painter.h"

namespace dizur {

/// Draws a board's markers at a constant size over a photo that lies at `photo` on the screen. Each kind of marker and
/// label is rendered once and then stamped, so that zooming and panning lay out no text.
class MarkerLayer {
public:
    PcbMarkers markers;

    void paint(QPainter& painter, QSize area, const QRectF& photo);

    /// The topmost link whose label, or else whose line, is at this position.
    const MeasurementLink* linkAt(QPointF position, const QRectF& photo) const;

private:
    enum class Stamp { LinkLabel, Target, TestedTarget, Dot, HighlightedDot, Name, HighlightedName, Pending };

    const QImage& stamp(Stamp kind, const QString& text, const QString& detail = {});
    void paintPoint(QPainter& painter, const PointMarker& point, QPointF centre, int areaWidth);

    LinkPainter m_linkPainter;
    QHash<std::pair<int, std::pair<QString, QString>>, QImage> m_stamps;
    double m_pixelRatio = 1;
};

} // namespace dizur
