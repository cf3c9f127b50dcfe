#pragma once

#include "models/documents/document_citation.h"
#include "services/account/app_settings.h"
#include "services/documents/is_current.h"

namespace dizur {

/// The pages that each answer of the project assistant cites, kept so that they can be listed offline.
class OfflineDocumentCitations {
public:
    /// `rows` is the list as the server gave it. Throws, and writes nothing, unless all of it is valid.
    static void save(
        const AppSettings& settings, Id projectId, Id messageId, const Json& rows, const IsCurrent& isCurrent);

    /// Nothing when no valid list is stored. Throws only for a bad id and for what is no server account.
    static std::optional<QList<DocumentCitation>> load(const AppSettings& settings, Id projectId, Id messageId);
};

} // namespace dizur
