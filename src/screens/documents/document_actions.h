#pragma once

#include "screens/documents/library_context.h"

/// What can be done to one document. Each is a LibraryTask once all but its context is bound.
namespace dizur {

class Surface;

Task<> editMetadata(Surface* screen, TechnicalDocument document, LibraryContext library);
Task<> attachStockItems(Surface* screen, TechnicalDocument document, LibraryContext library);
Task<> detachStockItem(Surface* screen, TechnicalDocument document, DocumentLink link, LibraryContext library);
/// Offers those of `fetched` that are not yet in the document's group.
Task<> changeRevisions(
    Surface* screen, TechnicalDocument document, QList<TechnicalDocument> fetched, LibraryContext library);

Task<> saveOffline(TechnicalDocument document, LibraryContext library);
Task<> saveOfflinePageText(TechnicalDocument document, LibraryContext library);
Task<> saveOfflineRevisions(TechnicalDocument document, LibraryContext library);
Task<> openOffline(TechnicalDocument document, LibraryContext library);

} // namespace dizur
