#pragma once

#include "widgets/kit/surface.h"
#include "widgets/kit/view.h"

// The photos of a list, and those of one of its rows.
namespace dizur {

/// From the camera or a file.
Task<std::optional<QString>> pickIntakePhoto(Surface& opener);

/// A chip for each path. `onRemove` gets its position.
AnyView photoChips(const QStringList& paths, Handler<qsizetype> onRemove);

/// "Referensbild (2/6)"
Text countedLabel(const QString& label, const QStringList& paths, qsizetype limit);

} // namespace dizur
