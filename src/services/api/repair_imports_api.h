#pragma once

#include "services/api/api_request.h"

namespace dizur {

/// The import of repair bundles into a project's journal, and later mending of such imports.
class RepairImportsApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<JsonList> listRepairImports(Id project) const;
    Task<Json> importRepairBundle(
        Id project, const QString& path, const QStringList& entryIds, const QString& zipSha256) const;
    Task<Json> previewRepairImages(Id project, Id importId) const;
    Task<Json> completeRepairImages(Id project, Id importId, const QString& zipSha256) const;
    Task<Json> previewRepairJournalOrder(Id project, Id importId) const;
    Task<Json> correctRepairJournalOrder(Id project, Id importId, const QString& stateSha256) const;
    Task<JsonList> listRepairImportJournalOrigins(Id project) const;
    Task<JsonList> listRepairImportImageLinks(Id project) const;
};

} // namespace dizur
