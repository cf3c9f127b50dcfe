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

/// What the library's line says of an action that failed: one sentence for every failure whose outcome the library
/// cannot confirm, the server's refusals and lost answers included, so that the user updates the library before trying
/// again; the reason, where the disk refused a write or the server was never reached.
QString actionFailureText(const Error& error);

} // namespace dizur
