#pragma once

#include "widgets/kit/surface.h"

namespace dizur {

/// Opens the editor over the whole window. Gives the new annotation list JSON when the user saves, and stores nothing.
Task<std::optional<QString>> showProjectImageAnnotator(Surface& opener, QByteArray imageBytes, QString annotationsJson);

} // namespace dizur
