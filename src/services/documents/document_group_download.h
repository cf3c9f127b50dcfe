#pragma once

#include "models/documents/document_sync_report.h"
#include "services/documents/document_writer.h"

namespace dizur {

/// One walk through the server's library that stores every chosen document. Only one runs at a time.
class DocumentGroupDownload {
public:
    struct Plan {
        /// Whether documents of a type are wanted.
        std::function<bool(const QString& type)> includes;
        /// Brings what is already stored up to date, and stores the revisions too.
        bool refresh = false;
        /// Asked before each page and each document, if it is set.
        std::function<bool()> mayGoOn;
        std::function<void(const DocumentSyncCounts&)> onProgress;
    };

    DocumentGroupDownload(AppSettings settings, ApiService api, IsCurrent isCurrent, Plan plan);

    static bool isRunning();

    /// A document that fails is counted. A lack of disk space, a moved folder and a bad listing throw.
    Task<> run();

    const DocumentSyncCounts& counts() const { return m_counts; }

private:
    bool mayStartNext() const;
    Task<LibraryPage> fetchPage(Id afterId);
    QList<TechnicalDocument> chosenDocuments(const LibraryPage& page) const;
    Task<> store(TechnicalDocument document);
    Task<bool> count(Task<bool> write, int* successes, int* failures);

    AppSettings m_settings;
    ApiService m_api;
    IsCurrent m_isCurrent;
    Plan m_plan;
    std::optional<DocumentFolder> m_folder;
    std::optional<DocumentWriter> m_writer;
    qsizetype m_listed = 0;
    DocumentSyncCounts m_counts;
};

} // namespace dizur
