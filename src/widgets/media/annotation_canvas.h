#pragma once

#include "models/media/annotation_editing.h"
#include "widgets/kit/zoom_view.h"

namespace dizur {

/// The photo with its markings, fitted and centred, on which the pointer edits them.
class AnnotationCanvas : public Widget<> {
public:
    /// `onTextPress` takes the point of a press with the text tool.
    AnnotationCanvas(AnnotationEditing& editing, ZoomImage photo, Handler<QPointF> onTextPress);

    QRectF photoRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// Markings that stand still, painted once at the size shown, so that a frame costs only the one that changes.
    struct Layer {
        QImage image;
        WorkshopAnnotations painted;
    };

    const QImage& refreshed(Layer& layer, const WorkshopAnnotations& wanted);
    void paintHandles(QPainter& painter, const WorkshopAnnotation& annotation) const;
    QPointF normalized(QPointF position) const;

    AnnotationEditing& m_editing;
    ZoomImage m_photo;
    Handler<QPointF> m_onTextPress;
    Layer m_below;
    Layer m_above;
    std::optional<QPointF> m_pressedAt;
    bool m_dragging = false;
};

} // namespace dizur
