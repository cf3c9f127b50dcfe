#pragma once

#include "services/api/api_service.h"
#include "services/documents/document_folder.h"
#include "services/documents/is_current.h"
#include "services/documents/pdf_check.h"

namespace dizur {

/// The free space is unknown, or a write would eat into the reserve. It alone stops a whole run of downloads.
class DocumentDiskSpaceException : public Error {
public:
    DocumentDiskSpaceException();
};

/// Brings documents offline, for the length of one operation. One write runs at a time in the whole program, and none
/// while the offline library is moved. Each gives true when the copy is in place, and false, leaving nothing half
/// done, when it was no longer wanted or the folder changed. A stored PDF that fails its check is replaced by a checked
/// download; any other stored file that is corrupt is never overwritten unseen.
class DocumentWriter {
public:
    /// With `expectedFolder`, a write fails when the documents no longer lie there.
    DocumentWriter(
        AppSettings settings, ApiService api, IsCurrent isCurrent, std::optional<DocumentFolder> expectedFolder = {});

    /// The PDF and its metadata. Without `refresh`, metadata that is already stored stays as it is.
    Task<bool> save(DocumentVersion version, bool refresh);
    /// Needs the PDF. Without `refresh`, any usable stored text stays and the server is not asked.
    Task<bool> savePageText(DocumentVersion version, bool refresh);
    /// Needs the PDF. Gives false at once when another write runs.
    Task<bool> saveRevisions(DocumentVersion version);

    /// Starts checking the stored PDF of a version that will be saved next. Needs an expected folder.
    void prepare(const DocumentVersion& version);

    /// A state error unless the client speaks to the account's server.
    void requireOwnServer(const QString& message = u"Fel server för offlinebiblioteket"_s) const;

private:
    struct Turn;
    struct Replacement;

    Turn takeTurn();
    bool mayCommit() const;
    Task<> requireSpace(qint64 bytes) const;
    Task<std::optional<qint64>> storedPdfSize(const DocumentVersion& version);

    /// With `replacesDamaged`, a file at the target, which failed its check, is replaced by the checked download.
    Task<bool> download(Id owner, DocumentVersion version, qint64 size, bool replacesDamaged);
    Task<bool> publishMetadata(TechnicalDocument detail, DocumentVersion version, qint64 size, bool refresh);
    Task<bool> replace(DocumentVersion version, Replacement change);

    AppSettings m_settings;
    ApiService m_api;
    IsCurrent m_isCurrent;
    std::optional<DocumentFolder> m_folder;
    PdfChecker m_pdfs;
};

} // namespace dizur
