#pragma once

#include "models/documents/document_hit.h"
#include "models/documents/document_sync_report.h"
#include "services/documents/document_writer.h"

namespace dizur {

struct LocalListing {
    /// Every verified version, by title and id.
    QList<TechnicalDocument> documents;
    /// The titles of the stored copies that fail their check, which a new download replaces.
    QStringList damagedTitles;
};

/// An account's verified offline copies of library documents. It keeps nothing between calls, and must stay alive
/// until the task that it gave has ended.
class OfflineTechnicalDocumentCache {
public:
    explicit OfflineTechnicalDocumentCache(AppSettings settings) : m_settings(std::move(settings)) {}

    /// The path of the stored PDF, when it is there and passes its check.
    Task<std::optional<QString>> verifiedFile(DocumentVersion version) const;
    /// Nothing without a verified PDF.
    Task<std::optional<PageText>> readPageText(DocumentVersion version) const;
    Task<std::optional<RevisionGroup>> readRevisions(DocumentVersion version) const;

    /// The metadata of every verified version, and which copies are damaged.
    Task<LocalListing> listLocal() const;
    /// Throws for a query that PageQuery refuses, and when the search is no longer wanted.
    Task<LocalSearchResult> searchLocal(QString query, IsCurrent isCurrent) const;
    Task<DocumentStorageReport> storageReport() const;

    /// See DocumentWriter.
    Task<bool> save(ApiService api, DocumentVersion version, IsCurrent isCurrent, bool refresh) const;
    Task<bool> savePageText(ApiService api, DocumentVersion version, IsCurrent isCurrent, bool refresh) const;
    Task<bool> saveRevisions(ApiService api, DocumentVersion version, IsCurrent isCurrent) const;

    /// Stores the PDF, metadata and page text that are missing for the documents of one type; of all, for an empty one.
    Task<> saveGroup(ApiService api, IsCurrent isCurrent, std::function<void(const DocumentSyncCounts&)> onProgress,
        QString documentType) const;

    /// One pass as the account's preferences say, recorded in its history. Gives a line that tells how it went, also
    /// when it was declined or stopped.
    Task<QString> synchronize(ApiService api, IsCurrent isCurrent, std::function<bool()> mayContinue,
        std::function<void(const QString&)> onStatus = {}) const;

private:
    DocumentFolder folderFor(const std::optional<DocumentVersion>& version = {}) const;

    AppSettings m_settings;
};

} // namespace dizur
