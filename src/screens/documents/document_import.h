#pragma once

#include "screens/documents/library_context.h"

/// The two ways in which documents enter the library.
namespace dizur {

class Surface;

/// Uploads the PDF files that the user picks. A file that fails does not stop the rest.
Task<> importPdfs(Surface* screen, LibraryContext library);

/// Registers the older datasheets that the server already holds.
Task<> adoptLegacyDocuments(Surface* screen, LibraryContext library);

} // namespace dizur
