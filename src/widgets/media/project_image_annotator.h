#pragma once

#include "widgets/kit/surface.h"

#include <functional>

namespace dizur {

/// Stores an annotation list JSON, or throws why it could not.
using AnnotationsStore = std::function<Task<>(QString annotationsJson)>;

/// Opens the editor over the whole window. Gives the new annotation list JSON when the user saves. With `store`, the
/// list is stored before the editor closes, so that a failure is said in a snack bar while the editor stays open with
/// every marking for another press; without it, the editor stores nothing.
Task<std::optional<QString>> showProjectImageAnnotator(
    Surface& opener, QByteArray imageBytes, QString annotationsJson, AnnotationsStore store = {});

} // namespace dizur
