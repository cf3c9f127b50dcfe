#pragma once

#include "widgets/kit/view.h"

namespace dizur {

struct OfflineComponentDetailData;

/// How the lot's datasheets stood at the last sync, and those that can be opened without the server.
View offlineDocuments(const OfflineComponentDetailData& offline);

} // namespace dizur
