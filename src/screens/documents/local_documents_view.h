#pragma once

#include "screens/documents/local_documents.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The library's offline view: the verified local copies, and the search in their saved page text.
View localDocumentsView(Surface& screen, LocalDocuments& local, const Action& leave);

} // namespace dizur
