/*
 * Carries repair projects and what belongs to them between the program and the server: journal,
 * pictures, videos, consumption and AI dialogue. Most methods only describe a request and return
 * its task, leaving status and parsing to the request. Two do work after the answer: the video
 * download checks the saved file's size, and the citations are checked one by one before the
 * caller sees them. Optional values need care throughout, since some are left out of the body and
 * others are sent even when empty.
 */
#include "services/api/projects_api.h"

#include "core/files.h"
#include "core/text.h"

namespace dizur {
namespace {

bool isCitation(const Json& citation)
{
    static const auto sourceId = pattern(u"^D[1-8]$");
    // A missing number fails as well, because an empty optional compares less than 0. The source
    // must be D1 to D8, so "D9" and "d1" are refused.
    return sourceId.match(citation["source_id"].optString().value_or(QString())).hasMatch()
        && citation["document_id"].optInt() > 0 && citation["page"].optInt() > 0
        && isSha256(citation["sha256"].optString().value_or(QString())) && citation["title"].isString()
        && citation["needs_ocr"].isBool();
}

JsonList checkedCitations(const Json& answer, Id message)
{
    // Citations of another message would credit the wrong sources, so the identity is checked
    // before the list is read.
    if (answer["message_id"] != message)
        throw Error::format(u"Fel meddelandeidentitet"_s);
    const JsonList& citations = answer["document_citations"].asArray();
    if (citations.size() > 8)
        throw Error::format(u"För många dokumentkällor"_s);
    // Holds the source ids seen so far. Two citations that both say "D3" fail the whole answer,
    // since a reference to D3 would then be ambiguous.
    JsonList sourceIds;
    for (const Json& citation : citations) {
        if (!isCitation(citation.asObject()) || sourceIds.contains(citation["source_id"]))
            throw Error::format(u"Ogiltig dokumentkälla"_s);
        sourceIds.append(citation["source_id"]);
    }
    return citations;
}

} // namespace

Task<QList<Project>> ProjectsApi::listProjects(Id owner) const
{
    return get("/api/projects").query("owner_id", owner).fallback(u"Kunde inte läsa projekt"_s).recordList<Project>();
}

Task<Project> ProjectsApi::getProject(Id project) const
{
    return get("/api/projects/{}", {project})
        .answersFor(project)
        .fallback(u"Kunde inte läsa projektet"_s)
        .record<Project>();
}

Task<Project> ProjectsApi::createProject(Id owner, const NewProject& project) const
{
    return post("/api/projects")
        .body({{"owner_id", owner}, {"title", project.title}, {"project_type", project.type}, {"notes", project.notes},
            {"goal", project.goal}})
        .fallback(u"Kunde inte skapa projektet"_s)
        .record<Project>();
}

Task<Project> ProjectsApi::updateProject(Id project, const ProjectChange& change) const
{
    // The four fields are named in the body at each call, unlike in updateProjectLog(), which
    // leaves some out.
    return patch("/api/projects/{}", {project})
        .body({{"title", change.title}, {"goal", change.goal}, {"notes", change.notes}, {"status", change.status}})
        .answersFor(project)
        .fallback(u"Kunde inte uppdatera projektet"_s)
        .record<Project>();
}

Task<JsonList> ProjectsApi::listProjectConsumption(Id project) const
{
    return get("/api/projects/{}/consumption", {project}).fallback(u"Kunde inte läsa projektets förbrukning"_s).list();
}

Task<JsonList> ProjectsApi::listProjectLog(Id project, const QString& query) const
{
    ApiRequest request = get("/api/projects/{}/log", {project});
    // A blank query sends no `q` and so asks for the log unfiltered. Otherwise the outer spaces
    // go: " relay " is sent as "relay".
    if (!isBlank(query))
        request.query("q", trim(query));
    return request.fallback(u"Kunde inte läsa projektloggen"_s).list();
}

Task<Json> ProjectsApi::addProjectLog(Id project, const QString& entryType, const QString& text) const
{
    // An entry made here is never tied to a picture. The tie is made from the other side, by
    // `logEntryId` when a picture is uploaded.
    return post("/api/projects/{}/log", {project})
        .body({{"entry_type", entryType}, {"text", text}, {"image_id", nullptr}})
        .fallback(u"Kunde inte spara loggposten"_s)
        .object();
}

Task<Json> ProjectsApi::updateProjectLog(Id project, Id entry, const std::optional<QString>& contentJson,
    const std::optional<QString>& entryType, const std::optional<QString>& text) const
{
    // An absent type or text is left out, but `content_json` is set even when it is empty. A
    // caller that changes only the text must therefore pass the content too, and the parameter has
    // no default.
    return patch("/api/projects/{}/log/{}", {project, entry})
        .body(Json::object()
                .setUnlessNull("entry_type", entryType)
                .setUnlessNull("text", text)
                .set("content_json", contentJson))
        .fallback(u"Kunde inte uppdatera arbetssegmentet"_s)
        .object();
}

Task<> ProjectsApi::deleteProjectLog(Id project, Id entry) const
{
    return remove("/api/projects/{}/log/{}", {project, entry}).fallback(u"Kunde inte ta bort arbetssegmentet"_s).done();
}

Task<JsonList> ProjectsApi::reorderProjectLog(Id project, const QList<Id>& entries) const
{
    // The ids go in the order of the list, which is the order being saved.
    return put("/api/projects/{}/log/order", {project})
        .body({{"ordered_ids", Json::arrayOf(entries)}})
        .fallback(u"Kunde inte spara arbetsordningen"_s)
        .list();
}

Task<JsonList> ProjectsApi::listProjectImages(Id project) const
{
    return get("/api/projects/{}/images", {project}).fallback(u"Kunde inte läsa projektbilder"_s).list();
}

Task<QByteArray> ProjectsApi::projectImageBytes(Id project, Id image) const
{
    return get("/api/projects/{}/images/{}/file", {project, image})
        .fallback(u"Kunde inte läsa projektbilden"_s)
        .picture();
}

Task<QByteArray> ProjectsApi::projectImageFile(Id project, Id image, std::optional<qint64> atMost) const
{
    // Uses the same address as projectImageBytes(), but takes the body with bytes() instead of
    // picture(), so the format does not matter.
    return get("/api/projects/{}/images/{}/file", {project, image})
        .successAtMost(atMost)
        .fallback(u"Kunde inte läsa projektbilden"_s)
        .bytes();
}

Task<QByteArray> ProjectsApi::projectImageThumbnailBytes(Id project, Id image, int size) const
{
    return get("/api/projects/{}/images/{}/thumbnail", {project, image})
        .query("size", size)
        .fallback(u"Kunde inte läsa projektminiatyren"_s)
        .bytes();
}

Task<Json> ProjectsApi::uploadProjectImage(Id project, const ProjectImageUpload& image) const
{
    // Kind, caption and log entry travel in the query, while the annotations are a form field
    // beside the file. They are JSON and can grow long.
    ApiRequest request = post("/api/projects/{}/images", {project}).query("image_kind", image.kind);
    if (!image.caption.isEmpty())
        request.query("caption", image.caption);
    if (image.logEntryId)
        request.query("log_entry_id", *image.logEntryId);
    // Annotations of spaces alone count as none, whereas the caption above is dropped only when it
    // is truly empty.
    if (!isBlank(image.annotationsJson))
        request.field("annotations_json", image.annotationsJson);
    return request.file("file", image.path).utf8().fixedFailure(u"Bilduppladdningen misslyckades"_s).object();
}

Task<Json> ProjectsApi::updateProjectImageAnnotations(
    Id project, Id image, const std::optional<QString>& annotationsJson) const
{
    return patch("/api/projects/{}/images/{}/annotations", {project, image})
        .body({{"annotations_json", annotationsJson}})
        .fallback(u"Kunde inte spara bildmarkeringarna"_s)
        .object();
}

Task<> ProjectsApi::deleteProjectImage(Id project, Id image) const
{
    return remove("/api/projects/{}/images/{}", {project, image})
        .fallback(u"Kunde inte ta bort projektbilden"_s)
        .done();
}

Task<JsonList> ProjectsApi::listProjectVideos(Id project) const
{
    return get("/api/projects/{}/videos", {project}).fallback(u"Kunde inte läsa projektvideor"_s).list();
}

Task<Json> ProjectsApi::uploadProjectVideo(Id project, const QString& path) const
{
    // Shows the server's own explanation after the status. The body is read as UTF-8 here, since
    // the handler gets it as raw bytes.
    const auto refuse = [](const HttpAnswer& answer) {
        throw Error(
            withStatus(u"Videouppladdningen misslyckades"_s, answer.status) + u": "_s + QString::fromUtf8(answer.body));
    };
    return post("/api/projects/{}/videos?caption=Arbetsvideo", {project})
        .file("file", path)
        .utf8()
        .onRefusal(refuse)
        .object();
}

Task<Json> ProjectsApi::updateProjectVideo(
    Id project, Id video, const QString& markersJson, std::optional<qint64> durationMs) const
{
    // An unknown duration is left out, so it is not sent as null; the markers are sent at each
    // call and must be the full set.
    return patch("/api/projects/{}/videos/{}", {project, video})
        .body(Json::object().setUnlessNull("duration_ms", durationMs).set("markers_json", markersJson))
        .fallback(u"Kunde inte uppdatera videon"_s)
        .object();
}

Task<> ProjectsApi::deleteProjectVideo(Id project, Id video) const
{
    return remove("/api/projects/{}/videos/{}", {project, video}).fallback(u"Kunde inte ta bort videon"_s).done();
}

// A coroutine, so `path` is held by value: it is needed again after the transfer, for the size
// check and the removal.
Task<> ProjectsApi::downloadProjectVideoToFile(
    Id project, Id video, QString path, std::optional<qint64> expectedSize, qint64 atMost) const
{
    // A listed size bounds the file already: past it, nothing more is saved.
    const std::optional<qint64> limit = expectedSize ? std::nullopt : std::optional(atMost);
    // A server that stops sending would hold the video's download, and every later request for it, for ever.
    co_await get("/api/projects/{}/videos/{}/file", {project, video})
        .idleTimeout(videoIdleLimit)
        .expectBody(expectedSize)
        .fixedFailure(u"Kunde inte hämta videon"_s)
        .saveTo(path, limit);
    // With a limit, saveTo() may end with a file cut just past it, so a longer file is an
    // incomplete video. One of exactly the limit is kept. When a size was listed there is no
    // limit, and this is skipped.
    if (limit && fileSize(path) > *limit) {
        // Removed before the throw, so that no cut video is left under the final name.
        tryRemove(path);
        // The shift turns bytes into MiB: the default of 32 << 30 bytes is shown as 32768.
        throw Error(u"Videon är större än "_s + intText(*limit >> 20) + u" MiB och hämtades inte."_s);
    }
}

Task<JsonList> ProjectsApi::listProjectAiMessages(Id project) const
{
    return get("/api/projects/{}/ai/messages", {project}).fallback(u"Kunde inte läsa AI-dialogen"_s).list();
}

Task<Json> ProjectsApi::projectChat(Id project, const ProjectChatRequest& chat) const
{
    // `confirm_cost` is fixed to true, so the user's consent to the cost must be settled before
    // this is called. A missing message still has its key in the body.
    Json body = Json::object({{"session_id", chat.sessionId}, {"message", chat.message},
        {"image_ids", Json::arrayOf(chat.imageIds)}, {"allow_web", chat.allowWeb}, {"confirm_cost", true},
        {"sync_only", chat.syncOnly}, {"include_unsynced_log", chat.includeUnsyncedLog},
        {"analysis_mode", chat.analysisMode}, {"confirm_radov", chat.confirmRadov}});
    // Unlike the message, a missing document query leaves no key behind.
    body.setUnlessNull("document_query", chat.documentQuery);
    return post("/api/workshop/projects/{}/chat", {project})
        .body(body)
        .fallback(u"AI-dialogen misslyckades"_s)
        .object();
}

Task<JsonList> ProjectsApi::projectDocumentCitations(Id project, Id message) const
{
    // Awaited here instead of returned, because checkedCitations() needs the whole answer.
    const Json answer = co_await get("/api/workshop/projects/{}/chat/{}/document-citations", {project, message})
                            .timeout(30s)
                            .fallback(u"Kunde inte läsa dokumentkällorna"_s)
                            .object();
    co_return checkedCitations(answer, message);
}

} // namespace dizur
