#pragma once

#include "models/stock/library_reference.h"
#include "services/api/api_request.h"

namespace dizur {

/// The technical reference library and its queue of datasheet downloads. A section is a stock section's key.
class LibraryApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<QList<LibraryReference>> listLibraryReferences(Id workshop) const;
    Task<Json> readLibrarySnapshot(Id workshop, const QString& section, Id item) const;
    Task<Json> previewLibrary(Id workshop, const QString& jsonText) const;
    Task<Json> applyLibrary(Id workshop, const Json& batch, const QStringList& tokens) const;
    Task<> manageLibraryLink(Id workshop, const QString& section, Id item, const Json& link) const;
    Task<> setLibraryPrimaryDocument(
        Id workshop, Id lot, const Json& identity, const std::optional<QString>& url, std::optional<Id> document) const;

    Task<> queueLibraryDatasheets(Id workshop, Id lot, const Json& identity, const QStringList& urls) const;
    Task<> repairLibraryDatasheet(Id workshop, Id lot, const Json& identity, Id job) const;
    Task<> retryLibraryDatasheet(Id job) const;
    /// From 1 to 100 different lots, with one expected source each.
    Task<Json> enqueueInventoryPdfJobs(QList<Id> lots, JsonList expectedSources) const;
    Task<Json> previewAllLibraryPdfJobs(Id workshop) const;
    /// Gives the number of jobs created.
    Task<qint64> applyAllLibraryPdfJobs(Id workshop, QString token) const;
};

} // namespace dizur
