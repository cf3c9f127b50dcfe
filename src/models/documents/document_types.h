#pragma once

#include "core/choice.h"

namespace dizur {

/// The ten types, in the order in which they are shown.
Choices documentTypes();

bool isDocumentType(const QString& key);

/// "Övrigt" for an unknown key.
QString documentTypeLabel(const QString& key);

} // namespace dizur
