#pragma once

#include "core/task.h"
#include "models/media/workshop_annotation.h"

#include <QImage>

class QPainter;

namespace dizur {

/// Draws markings over a picture of any size. Overlays and flattened files both use it, so they look the same.
struct WorkshopAnnotationPainter {
    WorkshopAnnotations annotations;

    /// The picture covers `size` from the painter's origin.
    void paint(QPainter& painter, QSizeF size) const;
};

/// The upright picture at its own size, decoded off the UI thread. Fails for bytes that are no picture.
Task<QImage> decodeWorkshopImage(QByteArray bytes);

/// A copy of the image with the markings drawn in, made off the UI thread.
Task<QImage> compositeWorkshopAnnotations(QImage image, WorkshopAnnotations annotations);

/// A PNG of the picture at its own size with the markings drawn in, made off the UI thread.
Task<QByteArray> renderAnnotatedImage(QByteArray bytes, WorkshopAnnotations annotations);

} // namespace dizur
