/*
 * Keeps a project's boards in step with the server: status, board list, single boards and their
 * pictures. Each method builds one request and returns its task, so nothing is cached between
 * calls. Saving a board rests on a revision number that the caller must carry over from what it
 * last knew.
 */
#include "services/api/pcb_api.h"

namespace dizur {

Task<Json> PcbApi::pcbSyncStatus(Id project) const
{
    return get("/api/projects/{}/pcb/status", {project}).fallback(u"Kunde inte kontrollera PCB-synk"_s).object();
}

Task<JsonList> PcbApi::pcbSyncListBoards(Id project) const
{
    return get("/api/projects/{}/pcb/boards", {project})
        .fallback(u"Kunde inte hämta serverns kretskort"_s)
        .listUnder("boards");
}

Task<std::optional<Json>> PcbApi::pcbSyncGetBoard(Id project, const QString& boardId) const
{
    return get("/api/projects/{}/pcb/boards/{}", {project, boardId})
        .fallback(u"Kunde inte hämta kretskortet"_s)
        .objectIfFound();
}

Task<Json> PcbApi::pcbSyncPutBoard(Id project, const QString& boardId, const Json& board, qint64 baseRevision) const
{
    // A 409 gets its own text, which tells the user that the local board is untouched; other
    // refusals get the fallback.
    const auto conflict = [](const HttpAnswer&) {
        throw Error::state(u"Versionskonflikt på servern. Ingen lokal information har ersatts."_s);
    };
    return put("/api/projects/{}/pcb/boards/{}", {project, boardId})
        .body({{"base_revision", baseRevision}, {"board", board}})
        .on({409}, conflict)
        .fallback(u"Kunde inte spara kretskortet på servern"_s)
        .object();
}

Task<Json> PcbApi::pcbSyncUploadAsset(Id project, const QString& boardId, const QString& path) const
{
    // The server may take up to 120 seconds to begin its answer to an upload.
    return post("/api/projects/{}/pcb/boards/{}/assets", {project, boardId})
        .file("file", path)
        .firstByteTimeout(120s)
        .fallback(u"Kunde inte överföra kretskortsbild"_s)
        .object();
}

Task<QByteArray> PcbApi::pcbSyncDownloadAsset(Id project, const QString& boardId, const QString& assetId) const
{
    // The limit is 50 * 1024 * 1024 = 52,428,800 bytes, and a larger picture fails with a format
    // error.
    return get("/api/projects/{}/pcb/boards/{}/assets/{}/file", {project, boardId, assetId})
        .maxBytes(50 * 1024 * 1024, Error::format(u"Serverbilden är orimligt stor."_s))
        .fallback(u"Kunde inte hämta kretskortsbilden"_s)
        .bytes();
}

} // namespace dizur
