#pragma once

#include "services/api/api_request.h"

namespace dizur {

struct RevisionChange {
    QString action;
    Id targetId = 0;
    QString revisionToken;
    QString targetMetadataToken;
};

/// The technical document library. Every call has a time-out, and a change is sent exactly once.
class DocumentsApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    /// A page of at most 50, with `items` and `next_after_id`.
    Task<Json> listTechnicalDocuments(Id workshop, Id afterId) const;
    /// A page of at most 50, with `items` and `next_offset`.
    Task<Json> searchTechnicalDocuments(Id workshop, const QString& text, qint64 offset) const;
    Task<Json> technicalDocumentDetail(Id workshop, Id document) const;
    /// Streams the PDF into a file, and stops once it is longer than the size that the caller expects.
    Task<> technicalDocumentBytes(Id workshop, Id document, const QString& targetPath, qint64 expectedSize) const;
    Task<Json> technicalDocumentPageText(Id workshop, Id document, const QString& sha256) const;
    Task<Json> technicalDocumentPageTextVersion(Id workshop, Id document, const QString& sha256) const;

    Task<Json> technicalRevisions(Id workshop, Id document) const;
    Task<Json> changeTechnicalRevision(Id workshop, Id document, const RevisionChange& revision) const;
    Task<Json> editTechnicalMetadata(
        Id workshop, Id document, const QString& metadataToken, const Json& metadata) const;

    /// A page of stock items, with `items` and `next_after_id`.
    Task<Json> documentInventoryPage(Id workshop, const QString& section, Id afterId) const;
    /// Gives the whole document.
    Task<Json> attachTechnicalDocument(Id workshop, Id document, const Json& identity) const;
    Task<Json> detachTechnicalDocument(
        Id workshop, Id document, const QString& section, Id item, const QString& linkToken) const;

    /// In bytes, from 1 to 250 MiB.
    Task<qint64> technicalPdfUploadLimit(Id workshop) const;
    /// Streams the file.
    Task<Json> uploadTechnicalPdf(Id workshop, QString title, QString documentType, QString path) const;
    /// The ids of the datasheets that are not yet in the library.
    Task<QList<Id>> previewLegacyDocuments(Id workshop) const;
    Task<> adoptLegacyDocuments(Id workshop, const QList<Id>& datasheets) const;

private:
    ApiRequest read(const char* path, PathIds ids) const;
    ApiRequest change(const char* path, PathIds ids) const;
};

} // namespace dizur
