#pragma once

#include "models/pcb/pcb_alignment.h"
#include "widgets/pcb/photo_canvas.h"

namespace dizur {

/// A canvas of the front photo, with the back photo laid over it through the alignment.
class OverlayPhotoViewer : public PhotoCanvas {
public:
    struct Back {
        QString path;
        Value<double> opacity;
        Value<PcbAlignment> alignment;
        /// Sets the mouse mode. There the left button pans only while the viewer takes neither taps nor drags; the
        /// right button always does. The shift is in fractions of the photo.
        Handler<QPointF> onDrag;
        Condition takesDrags = false;
    };

    OverlayPhotoViewer(PhotoMemory& memory, Input front, Back back);

protected:
    void paintContent(QPainter& painter) override;
    void paintPhotos(QPainter& painter, const QRectF& box) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// A press of the left button that does not pan.
    struct Grip {
        QPointF start;
        QPointF last;
    };

    void paintBack(QPainter& painter, const QRectF& box) const;

    Back m_back;
    ZoomImage m_backPhoto;
    double m_opacity = 0;
    PcbAlignment m_alignment;
    std::optional<Grip> m_grip;
};

/// The viewer, with zoom buttons in its lower right corner.
AnyView overlayViewer(PhotoMemory& memory, PhotoCanvas::Input front, OverlayPhotoViewer::Back back);

/// Controls that float over a photo, in one of its corners.
View floatingPanel(Qt::Alignment corner, const View& content);

} // namespace dizur
