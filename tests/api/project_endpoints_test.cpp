/*
 * Pins down, as tables, what the client sends for projects, repair imports, circuit boards and
 * diagnostics, and what the user is told when the server fails. A row pairs a call with the method
 * and path it must produce, the error text for a 500 answer and, where there is one, the request
 * body. Some rows go on with a time limit and with whether the token refresh and the server's
 * detail text apply. The tests share nothing but the EndpointTest fixture, so a new endpoint needs
 * just a row in the fitting table.
 */
#include "endpoint_table.h"

#include "core/build_settings.h"

namespace dizur {

// Several calls appear twice with different arguments, because an omitted argument changes the
// request. Keep both rows of such a pair: one alone would not show when a key or query parameter
// is left out.
TEST_F(EndpointTest, Projects)
{
    // A search of only spaces gives a path without q, while " relä " is trimmed and encoded as
    // UTF-8, rel%C3%A4. What is unset differs by call: updateProject sends null for the title,
    // updateProjectLog leaves out entry_type and text but sends content_json as null, and
    // updateProjectVideo leaves out duration_ms. For image uploads, the caption and log entry id
    // travel in the query and annotations in the form, where a blank " " adds no part. The chat
    // row sets only the session and image ids; the rest of its body is filled in by the client,
    // such as allow_web as false.
    check({
        {CALL(projects().listProjects(7)), "GET /api/projects?owner_id=7", "Exception: Kunde inte läsa projekt (500)"},
        {CALL(projects().getProject(1)), "GET /api/projects/1", "Exception: Kunde inte läsa projektet (500)"},
        {CALL(projects().createProject(7, {"t", "build", "n", {}})), "POST /api/projects",
            "Exception: Kunde inte skapa projektet (500)",
            R"({"owner_id":7,"title":"t","project_type":"build","notes":"n","goal":null})"},
        {CALL(projects().updateProject(1, {.status = "done"})), "PATCH /api/projects/1",
            "Exception: Kunde inte uppdatera projektet (500)",
            R"({"title":null,"goal":null,"notes":null,"status":"done"})"},
        {CALL(projects().listProjectConsumption(1)), "GET /api/projects/1/consumption",
            "Exception: Kunde inte läsa projektets förbrukning (500)"},
        {CALL(projects().listProjectLog(1, "  ")), "GET /api/projects/1/log",
            "Exception: Kunde inte läsa projektloggen (500)"},
        {CALL(projects().listProjectLog(1, " relä ")), "GET /api/projects/1/log?q=rel%C3%A4",
            "Exception: Kunde inte läsa projektloggen (500)"},
        {CALL(projects().addProjectLog(1, "note", "t")), "POST /api/projects/1/log",
            "Exception: Kunde inte spara loggposten (500)", R"({"entry_type":"note","text":"t","image_id":null})"},
        {CALL(projects().updateProjectLog(1, 2, {})), "PATCH /api/projects/1/log/2",
            "Exception: Kunde inte uppdatera arbetssegmentet (500)", R"({"content_json":null})"},
        {CALL(projects().updateProjectLog(1, 2, "[]", "note", "t")), "PATCH /api/projects/1/log/2",
            "Exception: Kunde inte uppdatera arbetssegmentet (500)",
            R"({"entry_type":"note","text":"t","content_json":"[]"})"},
        {CALL(projects().deleteProjectLog(1, 2)), "DELETE /api/projects/1/log/2",
            "Exception: Kunde inte ta bort arbetssegmentet (500)"},
        {CALL(projects().reorderProjectLog(1, {3, 2})), "PUT /api/projects/1/log/order",
            "Exception: Kunde inte spara arbetsordningen (500)", R"({"ordered_ids":[3,2]})"},
        {CALL(projects().listProjectImages(1)), "GET /api/projects/1/images",
            "Exception: Kunde inte läsa projektbilder (500)"},
        {CALL(projects().projectImageBytes(1, 2)), "GET /api/projects/1/images/2/file",
            "Exception: Kunde inte läsa projektbilden (500)"},
        {CALL(projects().projectImageFile(1, 2)), "GET /api/projects/1/images/2/file",
            "Exception: Kunde inte läsa projektbilden (500)"},
        {CALL(projects().projectImageThumbnailBytes(1, 2)), "GET /api/projects/1/images/2/thumbnail?size=420",
            "Exception: Kunde inte läsa projektminiatyren (500)"},
        {CALL(projects().uploadProjectImage(1, {.path = file, .annotationsJson = " "})),
            "POST /api/projects/1/images?image_kind=general", "Exception: Bilduppladdningen misslyckades (500)",
            "file=@a.png", 0s, withRefresh, ignoresDetail},
        {CALL(projects().uploadProjectImage(1, {file, "worklog", "[]", "c", 17})),
            "POST /api/projects/1/images?image_kind=worklog&caption=c&log_entry_id=17",
            "Exception: Bilduppladdningen misslyckades (500)", "annotations_json=[]; file=@a.png", 0s, withRefresh,
            ignoresDetail},
        {CALL(projects().updateProjectImageAnnotations(1, 2, {})), "PATCH /api/projects/1/images/2/annotations",
            "Exception: Kunde inte spara bildmarkeringarna (500)", R"({"annotations_json":null})"},
        {CALL(projects().deleteProjectImage(1, 2)), "DELETE /api/projects/1/images/2",
            "Exception: Kunde inte ta bort projektbilden (500)"},
        {CALL(projects().listProjectVideos(1)), "GET /api/projects/1/videos",
            "Exception: Kunde inte läsa projektvideor (500)"},
        {CALL(projects().uploadProjectVideo(1, file)), "POST /api/projects/1/videos?caption=Arbetsvideo",
            "Exception: Videouppladdningen misslyckades (500): ", "file=@a.png", 0s, withRefresh, ignoresDetail},
        {CALL(projects().updateProjectVideo(1, 2, "[]")), "PATCH /api/projects/1/videos/2",
            "Exception: Kunde inte uppdatera videon (500)", R"({"markers_json":"[]"})"},
        {CALL(projects().updateProjectVideo(1, 2, "[]", 9)), "PATCH /api/projects/1/videos/2",
            "Exception: Kunde inte uppdatera videon (500)", R"({"duration_ms":9,"markers_json":"[]"})"},
        {CALL(projects().deleteProjectVideo(1, 2)), "DELETE /api/projects/1/videos/2",
            "Exception: Kunde inte ta bort videon (500)"},
        {CALL(projects().downloadProjectVideoToFile(1, 2, sandbox.path("v.mp4"))), "GET /api/projects/1/videos/2/file",
            "Exception: Kunde inte hämta videon (500)", "", videoIdleLimit, withRefresh, ignoresDetail},
        {CALL(projects().listProjectAiMessages(1)), "GET /api/projects/1/ai/messages",
            "Exception: Kunde inte läsa AI-dialogen (500)"},
        {CALL(projects().projectChat(1, {.sessionId = "s", .imageIds = {2}})), "POST /api/workshop/projects/1/chat",
            "Exception: AI-dialogen misslyckades (500)",
            R"({"session_id":"s","message":null,"image_ids":[2],"allow_web":false,"confirm_cost":true,)"
            R"("sync_only":false,"include_unsynced_log":true,"analysis_mode":"vave","confirm_radov":false})"},
        {CALL(projects().projectDocumentCitations(1, 2)), "GET /api/workshop/projects/1/chat/2/document-citations",
            "Exception: Kunde inte läsa dokumentkällorna (500)", "", 30s},
    });
}

// Covers the import of a repair bundle and the two later corrections of it, images and journal
// order. Each correction has a GET that previews it and a POST that carries it out.
TEST_F(EndpointTest, RepairImports)
{
    // The three POST requests each carry their own confirmation word. The words are read from the
    // build settings and not written out, so the expected bodies follow a changed setting. The
    // requests also state what the caller has seen: the import and the image completion send
    // expected_zip_sha256, the journal order sends expected_state_sha256. The short "z" and "s"
    // show that the client passes these on as given, without checking that they look like a hash.
    // The import is a form, with the selected ids as JSON text in one field and the file under
    // package; the other two are plain JSON.
    check({
        {CALL(repairImports().listRepairImports(1)), "GET /api/projects/1/repair-imports",
            "Exception: Kunde inte läsa importkvitton (500)"},
        {CALL(repairImports().importRepairBundle(1, file, {"a", "b"}, "z")), "POST /api/projects/1/repair-imports",
            "Exception: Reparationsimporten stoppades (500)",
            R"(selected_ids_json=["a","b"]; expected_zip_sha256=z; confirmation=)" + build::repairImportWord
                + "; package=@a.png"},
        {CALL(repairImports().previewRepairImages(1, 2)),
            "GET /api/projects/1/repair-imports/2/image-completion-preview",
            "Exception: Bildkomplettering kunde inte granskas (500)"},
        {CALL(repairImports().completeRepairImages(1, 2, "z")), "POST /api/projects/1/repair-imports/2/complete-images",
            "Exception: Bildkompletteringen stoppades (500)",
            uR"({"confirmation":"%1","expected_zip_sha256":"z"})"_s.arg(build::imageCompletionWord)},
        {CALL(repairImports().previewRepairJournalOrder(1, 2)), "GET /api/projects/1/repair-imports/2/journal-order",
            "Exception: Kunde inte granska den historiska journalordningen (500)"},
        {CALL(repairImports().correctRepairJournalOrder(1, 2, "s")),
            "POST /api/projects/1/repair-imports/2/journal-order",
            "Exception: Rättning av journalordning stoppades (500)",
            uR"({"confirmation":"%1","expected_state_sha256":"s"})"_s.arg(build::journalOrderWord)},
        {CALL(repairImports().listRepairImportJournalOrigins(1)), "GET /api/projects/1/repair-imports/journal-origins",
            "Exception: Kunde inte verifiera arbetsjournalens ursprung (500)"},
        {CALL(repairImports().listRepairImportImageLinks(1)), "GET /api/projects/1/repair-imports/image-links",
            "Exception: Bildankare kunde inte läsas (500)"},
    });
}

// Board and asset ids are strings placed in the path, unlike the numeric project id in front of
// them.
TEST_F(EndpointTest, Pcb)
{
    // Saving sends the revision that the change is based on next to the board itself. The row uses
    // 0 to show that zero is sent as a value and not left out as if it were unset. The record must
    // keep its number as 5.0, since the bodies are compared as text and a rewrite to 5 would alter
    // what is stored. The asset upload is the one row here with a time limit of its own, 120s.
    check({
        {CALL(pcb().pcbSyncStatus(1)), "GET /api/projects/1/pcb/status",
            "Exception: Kunde inte kontrollera PCB-synk (500)"},
        {CALL(pcb().pcbSyncListBoards(1)), "GET /api/projects/1/pcb/boards",
            "Exception: Kunde inte hämta serverns kretskort (500)"},
        {CALL(pcb().pcbSyncGetBoard(1, "b")), "GET /api/projects/1/pcb/boards/b",
            "Exception: Kunde inte hämta kretskortet (500)"},
        {CALL(pcb().pcbSyncPutBoard(1, "b", record, 0)), "PUT /api/projects/1/pcb/boards/b",
            "Exception: Kunde inte spara kretskortet på servern (500)", R"({"base_revision":0,"board":{"k":5.0}})"},
        {CALL(pcb().pcbSyncUploadAsset(1, "b", file)), "POST /api/projects/1/pcb/boards/b/assets",
            "Exception: Kunde inte överföra kretskortsbild (500)", "file=@a.png", 120s},
        {CALL(pcb().pcbSyncDownloadAsset(1, "b", "a")), "GET /api/projects/1/pcb/boards/b/assets/a/file",
            "Exception: Kunde inte hämta kretskortsbilden (500)"},
    });
}

// Sessions are saved in the same manner as circuit boards: a PUT to the caller's own id, with a
// base revision beside the content.
TEST_F(EndpointTest, Diagnostics)
{
    // The record goes under session here, where the circuit boards use board, so the two calls
    // cannot share one body. The revision 4 is passed through unchanged; the client does not count
    // it up before sending.
    check({
        {CALL(diagnostics().diagnosticStatus(1)), "GET /api/projects/1/diagnostics/status",
            "Exception: Kunde inte kontrollera felsökningssessioner (500)"},
        {CALL(diagnostics().diagnosticListSessions(1)), "GET /api/projects/1/diagnostics/sessions",
            "Exception: Kunde inte hämta felsökningssessioner (500)"},
        {CALL(diagnostics().diagnosticGetSession(1, "s")), "GET /api/projects/1/diagnostics/sessions/s",
            "Exception: Kunde inte läsa felsökningssessionen (500)"},
        {CALL(diagnostics().diagnosticPutSession(1, "s", record, 4)), "PUT /api/projects/1/diagnostics/sessions/s",
            "Exception: Kunde inte spara felsökningssessionen (500)", R"({"base_revision":4,"session":{"k":5.0}})"},
    });
}

} // namespace dizur
