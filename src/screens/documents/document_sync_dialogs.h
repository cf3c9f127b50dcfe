#pragma once

#include "screens/documents/library_context.h"

/// The dialogs of the library's offline side.
namespace dizur {

class Surface;

Task<> editSyncPreferences(Surface* screen, LibraryContext library);
/// Shows what the offline documents take of the disk, and saves the reserve.
Task<> editDocumentStorage(Surface* screen, LibraryContext library);
Task<> showSyncHistory(Surface* screen, AppSettings settings);
/// For the documents of one type; for all, when it is empty.
Task<bool> confirmGroupDownload(Surface* screen, QString type);

} // namespace dizur
