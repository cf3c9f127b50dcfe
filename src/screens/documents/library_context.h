#pragma once

#include "services/documents/document_library_client.h"
#include "services/documents/offline_technical_document_cache.h"

namespace dizur {

/// What an action of the document library works with, in place of the screen.
struct LibraryContext {
    AppSettings settings;
    DocumentLibraryClient client;
    OfflineTechnicalDocumentCache cache;
    IsCurrent isCurrent;
    std::function<void(const QString&)> setStatus;
};

/// An action with all but its context bound. It fails by throwing.
using LibraryTask = std::function<Task<>(LibraryContext)>;

/// What the library's line says of any action that failed, whatever failed: the library as shown may no longer be what
/// the server holds, so the user updates it before trying again.
QString actionFailureText();

} // namespace dizur
