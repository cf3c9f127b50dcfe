/*
 * Answers requests about projects, their journals, pictures and videos from the workshop's tables,
 * and fills those tables with a few rows to begin with. The handlers share no state but the
 * tables, so what one route adds, the listing route for that table can show next. Registration
 * comes in three groups that addRoutes joins, while addData puts in the starting rows. Those rows
 * name each other by id across the literals, so a change in one may need a change in another. The
 * SampleFeature at the end hands both functions over.
 */
#include "core/lists.h"
#include "platform/clock.h"
#include "sample/sample_stock.h"

// Tables: "projects", "journal", "project_images", "project_videos" and "ai_messages".
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

// The given fields are merged over the defaults, so they win where both have a value. Starting
// project 3 brings the status "done", which replaces "active", while a posted project without a
// status stays "active".
Json addProject(Workshop& workshop, const Json& fields)
{
    // The two null fields put their keys into a project whose sender left them out.
    Json project = Json::object({{"owner_id", workshop.user["id"]}, {"status", "active"},
        {"updated_at", nowUtc().iso()}, {"ai_summary", nullptr}, {"last_ai_sync_log_id", nullptr}});
    return workshop.table("projects").add(project.merge(fields));
}

// Joins the project's transactions with the lots they moved. The lot's details are looked up at
// the time of the request, so a lot that has been renamed or repriced since the withdrawal shows
// its present name and cost.
ServerAnswer consumption(Workshop& workshop, const ServerRequest& request)
{
    return mapped(workshop.table("transactions").where("project_id", request.id(0)), [&](Json row) {
        const Id lotId = row["lot_id"].asInt();
        // The table is asked first, because a transaction may outlast its lot. Such a row is still
        // listed, but gets its details from an empty Json.
        const Json moved = workshop.table("lots").has(lotId) ? lot(workshop, lotId) : Json();
        for (const char* key : {"part_number", "value_number", "value_unit", "package", "location"})
            row.set(key, moved[key]);
        // These two fields change name on the way, so they can't go through the loop above.
        return row.set("component_name", moved["name"]).set("effective_unit_cost", moved["unit_cost"]);
    });
}

void addProjectRoutes(Workshop& workshop)
{
    // The handlers keep this reference and use it long after this function has returned. The table
    // must therefore stay in the same place for as long as the routes can be called.
    SampleTable& projects = workshop.table("projects");
    workshop.on("GET /api/projects", [&](auto&) { return projects.rows; });
    workshop.on("POST /api/projects", [&](auto& request) { return addProject(workshop, request.json); });
    // The number given to id() counts the stars of the route from zero, so for /api/projects/7
    // id(0) is 7.
    workshop.on("GET /api/projects/*", [&](auto& request) { return projects.row(request.id(0)); });
    workshop.serveUpdate("PATCH /api/projects/*", "projects");
    // Named functions that need the workshop go through route(), which passes it along. The
    // lambdas given to on() take just the request and capture the workshop themselves.
    workshop.route("GET /api/projects/*/consumption", consumption);
    workshop.serveList("GET /api/projects/*/ai/messages", "ai_messages", "project_id");

    // What a project's page also asks for. The features behind them bring routes of their own.
    for (const char* route : {"GET /api/projects/*/repair-imports",
             "GET /api/projects/*/repair-imports/journal-origins", "GET /api/projects/*/repair-imports/image-links"})
        workshop.on(route, JsonList());
}

// An empty q is contained in any text, so the whole journal of the project comes back. Among the
// starting rows, "brum" finds one of project 1's four entries, the one that begins with "Brummet".
ServerAnswer listJournal(Workshop& workshop, const ServerRequest& request)
{
    return filtered(workshop.table("journal").where("project_id", request.id(0)),
        [&](const Json& entry) { return entry["text"].text().contains(request.query("q"), Qt::CaseInsensitive); });
}

// The order of the journal is the order of the table's rows, with no field that holds it. Each
// entry is sorted by its place in ordered_ids: with [3, 1, 2] entry 3 gets 0, entry 1 gets 1 and
// entry 2 gets 2. An id that isn't in the list gets -1 and goes before the others. That includes
// entries of other projects, which the listing filters out.
ServerAnswer reorderJournal(Workshop& workshop, const ServerRequest& request)
{
    const JsonList& order = request.json["ordered_ids"].asArray();
    sortBy(workshop.table("journal").rows, [&](const Json& entry) { return order.indexOf(entry["id"]); });
    return listJournal(workshop, request);
}

// May be sent again with the same client_id without adding a second entry. The first call answers
// "created", and a repeat answers "already_saved" with the same server_id.
ServerAnswer addOfflineNote(Workshop& workshop, const ServerRequest& request)
{
    const Json& note = request.json;
    // An empty result gives a null Json, which is how a note that has not been seen before is
    // recognised.
    Json entry = workshop.table("journal").where("client_id", note["client_id"].asString()).value(0);
    const bool isNew = entry.isNull();
    if (isNew) {
        // The entry is dated by the client's clock, when the note was written, and not by its
        // arrival here.
        entry = workshop.table("journal").add(
            note.with("project_id", request.id(0)).with("created_at", note["client_created_at"]));
    }
    // A note that was just added passes, since it holds these very values. The check is for an id
    // that was used before with another project or text. Differences in other fields don't count.
    if (entry["project_id"] != request.id(0) || entry["text"] != note["text"])
        return ServerAnswer::error(409, "Anteckningens ID är redan använt.");
    return Json::object({{"client_id", note["client_id"]}, {"server_id", entry["id"]},
        {"status", isNew ? "created" : "already_saved"}});
}

void addJournalRoutes(Workshop& workshop)
{
    workshop.route("GET /api/projects/*/log", listJournal);
    // The project comes from the address and is set on top of what the body says.
    workshop.on("POST /api/projects/*/log",
        [&](auto& request) { return workshop.table("journal").add(request.json.with("project_id", request.id(0))); });
    workshop.route("POST /api/projects/*/log/offline", addOfflineNote);
    workshop.route("PUT /api/projects/*/log/order", reorderJournal);
    workshop.serveUpdate("PATCH /api/projects/*/log/*", "journal");
    workshop.serveDelete("DELETE /api/projects/*/log/*", "journal");
}

ServerAnswer addImage(Workshop& workshop, const ServerRequest& request)
{
    // The annotations are kept as text and not parsed. An empty part is stored as null, not as an
    // empty string.
    const QString annotations = QString::fromUtf8(request.part("annotations_json").content);
    const Json image = Json::object({{"project_id", request.id(0)}, {"image_kind", request.query("image_kind")},
        {"caption", request.query("caption")}, {"log_entry_id", parseInteger(request.query("log_entry_id"))},
        {"annotations_json", annotations.isEmpty() ? Json() : Json(annotations)}});
    return workshop.table("project_images").addFile(image, request.part("file").content);
}

// The size is counted from the bytes received. Duration and markers start as null, because nothing
// here looks inside the video; the update route can fill them in later.
ServerAnswer addVideo(Workshop& workshop, const ServerRequest& request)
{
    const FormPart file = request.part("file");
    const Json video = Json::object(
        {{"project_id", request.id(0)}, {"caption", request.query("caption")}, {"original_filename", file.fileName},
            {"file_size_bytes", file.content.size()}, {"duration_ms", nullptr}, {"markers_json", nullptr}});
    return workshop.table("project_videos").addFile(video, file.content);
}

void addMediaRoutes(Workshop& workshop)
{
    workshop.serveList("GET /api/projects/*/images", "project_images", "project_id");
    workshop.route("POST /api/projects/*/images", addImage);
    workshop.serveFile("GET /api/projects/*/images/*/file", "project_images");
    // Served from the same table by the same call as the full picture, so no smaller version is
    // made here.
    workshop.serveFile("GET /api/projects/*/images/*/thumbnail", "project_images");
    workshop.serveUpdate("PATCH /api/projects/*/images/*/annotations", "project_images");
    // A fixed answer: no image is looked up and nothing is changed.
    workshop.on("POST /api/projects/*/images/*/publish-dummies", ServerAnswer::ok());
    workshop.serveDelete("DELETE /api/projects/*/images/*", "project_images");

    workshop.serveList("GET /api/projects/*/videos", "project_videos", "project_id");
    workshop.route("POST /api/projects/*/videos", addVideo);
    workshop.serveFile("GET /api/projects/*/videos/*/file", "project_videos");
    workshop.serveUpdate("PATCH /api/projects/*/videos/*", "project_videos");
    workshop.serveDelete("DELETE /api/projects/*/videos/*", "project_videos");
}

void addRoutes(Workshop& workshop)
{
    addProjectRoutes(workshop);
    addJournalRoutes(workshop);
    addMediaRoutes(workshop);
}

const char* const projectRows = R"([
    {"id": 1, "title": "Förstärkare med brum", "project_type": "repair", "status": "active",
     "goal": "Få bort brummet i vänster kanal.", "notes": "Kunden hämtar på fredag.",
     "created_at": "2025-03-03T08:10:00Z", "updated_at": "2025-03-07T14:20:00Z"},
    {"id": 2, "title": "Labbaggregat 0–30 V", "project_type": "build", "status": "waiting_parts",
     "goal": "Ett eget aggregat med strömgräns.", "notes": "Transformatorn är beställd.",
     "created_at": "2025-02-11T17:45:00Z", "updated_at": "2025-03-01T10:05:00Z"},
    {"id": 3, "title": "Köksradio utan ljud", "project_type": "repair", "status": "done", "goal": null, "notes": null,
     "created_at": "2025-01-20T09:30:00Z", "updated_at": "2025-01-22T15:00:00Z"}])";

// These rows carry no id, so their place in the list matters: image 2 names entry 3, which is the
// third row here, and that row's content_json names image 2 in return. The content_json is JSON
// inside a JSON string, hence the escaped quotes.
const char* const journalRows = R"([
    {"project_id": 1, "entry_type": "note", "text": "Brummet hörs även med volymen nedvriden.",
     "created_at": "2025-03-03T08:25:00Z"},
    {"project_id": 1, "entry_type": "measurement", "text": "Rippel på plusmatningen: 1,8 V topp till topp.",
     "created_at": "2025-03-04T13:02:00Z"},
    {"project_id": 1, "entry_type": "finding", "text": "C12 har svällt och läckt.",
     "content_json": "[{\"type\":\"text\",\"text\":\"C12 har svällt och läckt.\"},{\"type\":\"image\",\"image_id\":2}]",
     "created_at": "2025-03-05T09:40:00Z"},
    {"project_id": 1, "entry_type": "action", "text": "Bytte C12 och C13 mot 470 µF, 25 V.",
     "created_at": "2025-03-07T14:20:00Z"},
    {"project_id": 3, "entry_type": "result", "text": "Kallödning vid högtalaren. Radion spelar igen.",
     "created_at": "2025-01-22T15:00:00Z"}])";

const char* const imageRows = R"([
    {"id": 1, "project_id": 1, "image_kind": "general", "caption": "Kortet före reparation", "log_entry_id": null},
    {"id": 2, "project_id": 1, "image_kind": "worklog", "caption": "Svälld kondensator", "log_entry_id": 3}])";

// A delta of -2 that leaves 18 means that the lot held 20 before. The row goes straight into the
// table and not through a booking, so these numbers have to be kept in step with lot 5 by hand.
const char* const withdrawalRow = R"({"project_id": 1, "lot_id": 5, "quantity_delta": -2, "resulting_quantity": 18,
    "purpose_text": "Uttag till Förstärkare med brum", "created_at": "2025-03-07T14:05:00Z"})";

void addData(Workshop& workshop)
{
    // Goes through addProject, so that the starting projects get the same defaults as posted ones.
    for (const Json& row : Json::parse(projectRows).objects())
        addProject(workshop, row);
    for (const Json& row : Json::parse(journalRows).objects())
        workshop.table("journal").add(row);
    // The picture is chosen by the image's id, counted from zero: image 1 gets picture 0 and image
    // 2 gets picture 1.
    for (const Json& row : Json::parse(imageRows).objects())
        workshop.table("project_images").addFile(row, samplePicture(int(row["id"].asInt()) - 1));
    workshop.table("transactions").add(Json::parse(withdrawalRow));
}

const SampleFeature feature(addRoutes, addData, SampleFeature::Stage::Basic);

} // namespace
} // namespace dizur::sample
