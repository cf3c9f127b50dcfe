#pragma once

#include "models/stock/location.h"

#include <QHash>

namespace dizur {

enum class BlankNames { Keep, Skip };

/// "Hylla → Låda" for each location's id, from its 24 innermost names. A missing parent ends a path, as does a cycle.
QHash<Id, QString> locationPaths(const QList<Location>& locations, BlankNames blankNames = BlankNames::Keep);

} // namespace dizur
