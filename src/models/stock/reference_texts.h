#pragma once

#include "models/stock/library_reference.h"

// How the reference library is worded, online and offline.
namespace dizur {

/// How well the reference is said to fit its item.
QString matchText(const LibraryReference& entry);

/// "Name: value unit".
QString specificationText(const LibraryReference& entry);

/// What names a reference of any kind. `separator` stands between a supplier and the part number.
QString referenceTitle(const LibraryReference& entry, const QString& separator = u" · "_s);

QString datasheetRoleText(bool primary);

} // namespace dizur
