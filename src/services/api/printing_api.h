#pragma once

#include "services/api/api_request.h"

namespace dizur {

/// 3D-printing projects, the model library and hand-over packages.
class PrintingApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<JsonList> threeDProjects() const;
    Task<Json> threeDProject(Id project) const;
    Task<Json> threeDCreateProject(const QString& title, const QString& goal, const QString& notes) const;
    /// "active" or "archived".
    Task<Json> threeDSetProjectStatus(Id project, QString status) const;
    Task<Json> threeDSetProjectCover(Id project, std::optional<Id> file) const;
    Task<Json> threeDLinkRepair(Id project, Id repairProject) const;
    Task<JsonList> threeDRelatedToRepair(Id repairProject) const;

    Task<Json> threeDAddPart(Id project, const QString& name, const QString& description) const;
    Task<Json> threeDSetPartThumbnail(Id part, std::optional<Id> file) const;
    Task<Json> threeDAddRevision(Id part, const QString& label, const QString& notes) const;
    Task<Json> threeDUploadFile(Id revision, const QString& path) const;
    /// The format is "stl" or "3mf".
    Task<Json> threeDSetPrimaryPrintFile(Id revision, QString format, Id file) const;
    /// Held to a size that the file's record states, when it is given (ApiRequest::expectBody()). With `atMost`, a
    /// longer file comes cut past it (ApiRequest::successAtMost()), for the caller to refuse by its size.
    Task<QByteArray> threeDDownloadFile(
        Id file, std::optional<qint64> listedSize = std::nullopt, std::optional<qint64> atMost = std::nullopt) const;

    Task<Json> threeDAddTest(Id revision, const Json& test) const;
    Task<Json> threeDAddPrint(Id revision, const Json& print) const;
    Task<Json> threeDFilamentHistory(Id print) const;
    Task<Json> threeDWithdrawFilament(Id print, Id consumable, double grams, const QString& idempotencyKey) const;
    Task<Json> threeDCorrectFilament(
        Id print, double totalGrams, const QString& reason, const QString& idempotencyKey) const;

    Task<JsonList> threeDFinalResults(Id project) const;
    /// Creates one, or updates `variant`.
    Task<Json> threeDSaveFinalResult(Id project, const Json& result, std::optional<Id> variant = {}) const;
    Task<Json> threeDAddFinalReference(Id project, Id variant, const QString& kind, Id source) const;
    Task<> threeDRemoveFinalReference(Id project, Id variant, Id reference) const;
    Task<JsonList> threeDManualJournal(Id project) const;
    /// Creates one, or updates `entry`.
    Task<Json> threeDSaveJournalEntry(Id project, const Json& note, std::optional<Id> entry = {}) const;

    Task<JsonList> threeDPrintLibrary() const;
    Task<Json> threeDPreviewImport(const QString& path) const;
    Task<Json> threeDCommitImport(const Json& selection) const;

private:
    ApiRequest post3d(const char* path, PathIds ids = {}) const;
};

} // namespace dizur
