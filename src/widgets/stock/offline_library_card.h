#pragma once

#include "models/stock/library_reference.h"
#include "widgets/kit/view.h"

namespace dizur {

/// One item's references from the offline copy, as LibrarySearch::entries() gives them. Links are text only.
AnyView offlineLibraryCard(const QList<LibraryReference>& entries);

} // namespace dizur
