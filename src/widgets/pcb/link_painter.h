#pragma once

#include <QImage>
#include <QLineF>

class QPainter;

namespace dizur {

/// Draws the dashed lines of measurement links. It sets the pixels itself: QPainter strokes every dash as a shape of
/// its own, which takes many frames for a well measured board.
class LinkPainter {
public:
    /// The lines are in the coordinates of the painter's widget, which has this size.
    void paint(QPainter& painter, QSize area, const QList<QLineF>& lines);

    /// Within 6 pixels of the line.
    static bool hits(const QLineF& line, QPointF position);

private:
    QImage m_layer;
};

} // namespace dizur
