#pragma once

#include "models/stock/library_reference.h"

// How the reference library is worded, online and offline.
namespace dizur {

/// How well the reference is said to fit its item.
QString matchText(const LibraryReference& entry);

/// "Name: value unit".
QString specificationText(const LibraryReference& entry);

QString datasheetRoleText(bool primary);

} // namespace dizur
