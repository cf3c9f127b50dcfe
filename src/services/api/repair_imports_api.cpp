/*
 * Runs imports of repair bundles into a project, lists them, and completes or corrects them
 * afterwards. Each call that changes something sends a confirmation word from the build settings
 * and a SHA-256 of what the caller expects to act on. The two later changes each have a preview
 * that reads first.
 */
#include "services/api/repair_imports_api.h"

#include "core/build_settings.h"

namespace dizur {

Task<JsonList> RepairImportsApi::listRepairImports(Id project) const
{
    return get("/api/projects/{}/repair-imports", {project}).fallback(u"Kunde inte läsa importkvitton"_s).list();
}

Task<Json> RepairImportsApi::importRepairBundle(
    Id project, const QString& path, const QStringList& entryIds, const QString& zipSha256) const
{
    // The values go as form fields beside the file, so the list of ids is packed into one field as
    // JSON text: the ids a and b become ["a","b"]. The hash is not computed from the file here, so
    // the caller must supply that of the same zip.
    return post("/api/projects/{}/repair-imports", {project})
        .field("selected_ids_json", Json::arrayOf(entryIds).encode())
        .field("expected_zip_sha256", zipSha256)
        .field("confirmation", build::repairImportWord)
        .file("package", path)
        .fallback(u"Reparationsimporten stoppades"_s)
        .object();
}

Task<Json> RepairImportsApi::previewRepairImages(Id project, Id importId) const
{
    return get("/api/projects/{}/repair-imports/{}/image-completion-preview", {project, importId})
        .fallback(u"Bildkomplettering kunde inte granskas"_s)
        .object();
}

Task<Json> RepairImportsApi::completeRepairImages(Id project, Id importId, const QString& zipSha256) const
{
    // No file is sent this time, just the import's id and the hash of its zip.
    return post("/api/projects/{}/repair-imports/{}/complete-images", {project, importId})
        .body({{"confirmation", build::imageCompletionWord}, {"expected_zip_sha256", zipSha256}})
        .fallback(u"Bildkompletteringen stoppades"_s)
        .object();
}

// Shares its path with correctRepairJournalOrder(), and the verb alone tells them apart: GET
// looks, POST changes.
Task<Json> RepairImportsApi::previewRepairJournalOrder(Id project, Id importId) const
{
    return get("/api/projects/{}/repair-imports/{}/journal-order", {project, importId})
        .fallback(u"Kunde inte granska den historiska journalordningen"_s)
        .object();
}

Task<Json> RepairImportsApi::correctRepairJournalOrder(Id project, Id importId, const QString& stateSha256) const
{
    // The hash here stands for a state and not for a zip, so the bundle's hash does not fit.
    return post("/api/projects/{}/repair-imports/{}/journal-order", {project, importId})
        .body({{"confirmation", build::journalOrderWord}, {"expected_state_sha256", stateSha256}})
        .fallback(u"Rättning av journalordning stoppades"_s)
        .object();
}

Task<JsonList> RepairImportsApi::listRepairImportJournalOrigins(Id project) const
{
    return get("/api/projects/{}/repair-imports/journal-origins", {project})
        .fallback(u"Kunde inte verifiera arbetsjournalens ursprung"_s)
        .list();
}

Task<JsonList> RepairImportsApi::listRepairImportImageLinks(Id project) const
{
    return get("/api/projects/{}/repair-imports/image-links", {project})
        .fallback(u"Bildankare kunde inte läsas"_s)
        .list();
}

} // namespace dizur
