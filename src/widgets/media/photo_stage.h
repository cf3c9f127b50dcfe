#pragma once

#include "core/task_owner.h"
#include "models/media/workshop_annotation.h"
#include "widgets/kit/layout.h"
#include "widgets/kit/zoom_view.h"

// What the camera, the viewer, the editor and the gallery share: pictures stand on black in both themes.

namespace dizur {

/// Layers on black, with white text, taking the room that is left.
PanelView stage(const Views& layers);

/// A dark panel that keeps text and buttons legible over a picture.
PanelView shade(double opacity, const View& content);

/// Says that a picture cannot be shown, in the middle of a stage.
AnyView pictureFailure(Text message = u"Kunde inte öppna bilden"_s, Text detail = {});

/// A zoomable photo with its markings over it. It shows a spinner while it loads, and `failure` when it cannot.
AnyView annotatedPhoto(PictureSource source, Value<WorkshopAnnotations> annotations, const View& failure);

/// Paints markings as they lie on a photo of `photoSize` pixels that is shown in `area`.
void paintAnnotations(QPainter& painter, const QRectF& area, QSize photoSize, const WorkshopAnnotations& annotations);

/// Puts a picture on the clipboard with its markings drawn in, or tells why not. Does nothing once `owner` has closed.
Task<> copyAnnotatedImage(TaskOwner& owner, PictureSource source, WorkshopAnnotations annotations);

} // namespace dizur
