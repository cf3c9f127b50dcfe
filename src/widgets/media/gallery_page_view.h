#pragma once

#include "widgets/kit/zoom_view.h"

namespace dizur {

/// The page that a drag asks for: 1 for the next, -1 for the previous, 0 to stay. In pixels, and pixels a second.
int swipeDirection(double distance, double velocity);

/// The gallery's picture. A double click zooms it; a drag pans it while it is zoomed, and otherwise turns the page.
class GalleryPageView : public ZoomView {
public:
    GalleryPageView(Value<ZoomImage> picture, Handler<int> onSwipe);

    bool isZoomed() const { return zoom().scale > 1.02; }

    /// Slides what is shown out, against `direction`, and the next picture in, unzoomed.
    void turnPage(int direction);

protected:
    void paintContent(QPainter& painter) override;
    void zoomChanged() override { stateChanged(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Sample {
        double x;
        quint64 milliseconds;
    };

    double releaseVelocity() const;

    Handler<int> m_onSwipe;
    QList<Sample> m_swipe;
    QPixmap m_leaving;
    int m_direction = 0;
    /// The part of the slide that is still to go.
    double m_remaining = 0;
};

} // namespace dizur
