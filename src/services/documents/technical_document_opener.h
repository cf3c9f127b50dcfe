#pragma once

#include "models/documents/technical_document.h"
#include "services/api/api_service.h"
#include "services/documents/is_current.h"

namespace dizur {

class TechnicalDocumentOpener {
public:
    /// Fetches exactly this version from the server, verifies it and hands it to the system's PDF reader. False when it
    /// was no longer wanted; every other outcome throws.
    static Task<bool> open(ApiService api, DocumentVersion version, IsCurrent isCurrent, Id ownerId);
};

} // namespace dizur
