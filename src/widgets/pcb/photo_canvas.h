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
    bool hasPhoto() const { return m_photo && !m_photo->isNull(); }

protected:
    /// Loads another photo once the canvas is shown. One that cannot be read says why with `failure` and is read
    /// again once the count of retries has moved (retryFailedPicturesOn()), such as when the shell finds the server
    /// back and a sync may have fetched it anew.
    void loadWhenShown(const QString& path, const QString& failure, std::function<void(ZoomImage)> take);
    bool takesTaps() const { return m_input.takesTaps(); }

    void paintContent(QPainter& painter) override;
    /// Paints the loaded photos into `box`, where the content lies. It runs on several threads at once.
    virtual void paintPhotos(QPainter& painter, const QRectF& box) const;
    void paintOverlay(QPainter& painter) override;
    void clicked(QPointF viewPoint) override;
    void zoomChanged() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Load {
        QString path;
        QString failure;
        std::function<void(ZoomImage)> take;
        bool started = false;
        /// The retry count when it failed, and what it says then.
        std::optional<int> failedAt;
        QString told;
    };

    static Task<> deliver(Task<ZoomImage> loading, QPointer<PhotoCanvas> canvas, qsizetype index);
    void start(qsizetype index);
    /// What the photos that failed say, a sentence each.
    QString told() const;
    void paintTold(QPainter& painter);
    void showCursorFor(QPointF viewPoint);

    PhotoMemory& m_memory;
    Input m_input;
    MarkerLayer m_layer;
    std::vector<Load> m_loads;
    /// Nothing while it loads, and null when it cannot be read.
    std::optional<ZoomImage> m_photo;
};

} // namespace dizur
