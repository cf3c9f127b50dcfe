#pragma once

#include "models/documents/document_hit.h"
#include "models/documents/document_metadata.h"
#include "models/documents/revision_group.h"
#include "models/documents/stock_item_identity.h"
#include "services/api/api_service.h"
#include "services/documents/is_current.h"

namespace dizur {

enum class ImportOutcome { Verified, UnclearReceipt, LocalFailure, Abandoned };

struct ImportResult {
    ImportOutcome outcome;
};

/// One workshop's library on the server, with every answer checked. A change is sent once, and throws unless its
/// receipt shows exactly that change. It must stay alive until the task that it gave has ended.
class DocumentLibraryClient {
public:
    DocumentLibraryClient(ApiService api, Id owner) : m_api(std::move(api)), m_owner(owner) {}

    const ApiService& api() const { return m_api; }
    Id owner() const { return m_owner; }

    Task<LibraryPage> list(Id afterId) const;
    Task<DocumentHitPage> search(QString query, qint64 offset) const;

    Task<> saveMetadata(TechnicalDocument document, Json metadata) const;

    /// Every stock item of the four sections; those fetched so far, once they are no longer wanted.
    Task<QList<StockItemIdentity>> stockItems(IsCurrent isCurrent) const;
    Task<> attach(TechnicalDocument document, StockItemIdentity item) const;
    Task<> detach(TechnicalDocument document, DocumentLink link) const;

    Task<RevisionGroup> revisions(Id documentId) const;
    Task<> changeRevision(Id documentId, RevisionGroup group, RevisionChoice change) const;

    Task<qint64> uploadLimit() const;
    /// Never fails: the outcome tells. A clear refusal says why; any other failure of the upload may have stored it.
    Task<ImportResult> importPdf(DocumentImportDraft draft, qint64 limit, IsCurrent isCurrent) const;

    /// The older datasheet entries that the library could take in.
    Task<QList<Id>> legacyIds() const;
    Task<> adoptLegacy(QList<Id> ids) const;

private:
    ApiService m_api;
    Id m_owner;
};

} // namespace dizur
