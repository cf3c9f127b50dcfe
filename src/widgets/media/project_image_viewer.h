#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

/// What the viewer shows. It offers only the actions that it is given.
struct ViewedImage {
    QByteArray bytes;
    QString caption;
    QString imageKind;
    QString annotationsJson;
    /// These two run as the opener's, when the viewer has closed.
    Action onAnalyze;
    Action onPublishDummies;
    /// Stores the new annotation list JSON. If it throws, the viewer shows the failure and keeps the old markings.
    Handler<QString> onAnnotationsSaved;
};

/// Ends when the viewer has closed.
Task<> openProjectImageViewer(Surface& opener, ViewedImage image);

} // namespace dizur
