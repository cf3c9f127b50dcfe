#pragma once

#include "widgets/pcb/marker_layer.h"
#include "widgets/pcb/photo_memory.h"

namespace dizur {

/// A board photo that can be zoomed and panned, with markers on top. It knows nothing of what a click means.
class PhotoCanvas : public ZoomView {
public:
    struct Input {
        /// What assistive technology calls it.
        QString name;
        QString path;
        QSizeF photoSize;
        Value<PcbMarkers> markers;
        /// For a click on the photo, while `takesTaps` holds.
        Handler<PcbClick> onTap;
        Condition takesTaps = true;
        Handler<MeasurementLink> onLink;
        /// Names its zoom in the memory. Without one it starts unzoomed.
        QString viewKey;
    };

    PhotoCanvas(PhotoMemory& memory, Input input);

    const PcbMarkers& markers() const { return m_layer.markers; }

protected:
    /// Loads another photo once the canvas is shown.
    void loadWhenShown(const QString& path, std::function<void(ZoomImage)> take);
    bool takesTaps() const { return m_input.takesTaps(); }

    void paintContent(QPainter& painter) override;
    bool hasPhoto() const { return m_photo && !m_photo->isNull(); }
    /// Paints the loaded photos into `box`, where the content lies. It runs on several threads at once.
    virtual void paintPhotos(QPainter& painter, const QRectF& box) const;
    void paintOverlay(QPainter& painter) override;
    void clicked(QPointF viewPoint) override;
    void zoomChanged() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showCursorFor(QPointF viewPoint);

    PhotoMemory& m_memory;
    Input m_input;
    MarkerLayer m_layer;
    /// Nothing while it loads, and null when it cannot be read.
    std::optional<ZoomImage> m_photo;
};

} // namespace dizur
