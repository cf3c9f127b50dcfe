/*
 * Paints the newest frame of a camera that is held elsewhere, and repaints when the camera reports
 * another.
 */
#include "widgets/media/camera_preview.h"

#include "platform/camera.h"

#include <QPainter>
#include <QPointer>

namespace dizur {

CameraPreview::CameraPreview(Value<Camera*> camera, Condition mirrored) : m_camera(std::move(camera))
{
    sizing.fillsWidth = sizing.fillsHeight = true;
    setAccessibleName(u"Livebild"_s);
    bind([this, mirrored] {
        m_mirrored = mirrored();
        update();
        if (Camera* open = m_camera()) {
            // The camera may call this after the widget is gone, so it holds a QPointer, which is
            // null by then.
            open->setFrameListener([self = QPointer(this)] {
                if (self)
                    self->update();
            });
        }
    });
}

QImage CameraPreview::frame() const
{
    const Camera* camera = m_camera();
    return camera ? camera->frame() : QImage();
}

QRectF CameraPreview::pictureRect() const
{
    // A 1920x1080 frame in an 800x800 widget becomes 800x450, with its top at 175.
    const QSizeF own = frame().size();
    QRectF area(QPointF(), (own.isEmpty() ? QSizeF(4, 3) : own).scaled(size(), Qt::KeepAspectRatio));
    area.moveCenter(QRectF(rect()).center());
    return area;
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // x becomes width - x, which leaves the centred rectangle where it was.
    if (m_mirrored)
        painter.setTransform(QTransform::fromTranslate(width(), 0).scale(-1, 1));
    painter.drawImage(pictureRect(), frame());
}

} // namespace dizur
