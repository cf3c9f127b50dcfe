/*
 * Plays the server's part for 3D printing: projects with parts, revisions, files, prints and
 * tests, and the filament, results, notes and imports that belong to them. The tables are flat and
 * point to each other by id; projectTree and describedReference join them anew for each request,
 * so derived members are not stored. Filament is booked through bookTotal alone, which keeps
 * print, stock and ledger in step. Results and notes are changed through updateUnlessStale, which
 * demands the client's last seen "updated_at". Refusals deep inside a helper are thrown as a
 * ServerAnswer.
 */
#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "sample/sample_workshop.h"

// Tables: "3d_projects", "3d_links", "3d_parts", "3d_revisions", "3d_files", "3d_prints", "3d_tests", "3d_ledger",
// "3d_results", "3d_references" and "3d_notes". Every hand-over package holds the same two parts.
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

// Size and hash are worked out from the content here, so a row agrees with the bytes stored along
// with it.
Json addFile(Workshop& workshop, Id revision, const QString& name, const QByteArray& content)
{
    const Json row = Json::object({{"revision_id", revision}, {"original_name", name}, {"size_bytes", content.size()},
        {"sha256", sha256(content)}});
    return workshop.table("3d_files").addFile(row, content);
}

// Gathers what hangs on one revision. The ledger is placed inside each print, as its rows know
// only the print's id.
Json revisionTree(Workshop& workshop, const Json& revision)
{
    const auto withLedger = [&](const Json& print) {
        return print.with("filament_ledger", workshop.table("3d_ledger").where("print_id", print["id"]));
    };
    return revision.with("files", workshop.table("3d_files").where("revision_id", revision["id"]))
        .with("prints", mapped(workshop.table("3d_prints").where("revision_id", revision["id"]), withLedger))
        .with("tests", workshop.table("3d_tests").where("revision_id", revision["id"]));
}

// Expects revisions that have been through revisionTree, because the member "files" is added there
// and is not in the table's own rows. The ending is compared with case, so ".PNG" does not count.
JsonList imagesOf(const JsonList& revisions)
{
    JsonList images;
    for (const Json& revision : revisions)
        images += filtered(
            revision["files"].items(), [](auto& file) { return file["original_name"].text().endsWith(".png"); });
    return images;
}

/// With the chosen picture, or else the first.
Json withPicture(Json row, const QString& key, const JsonList& images)
{
    // The key is a prefix: "cover_file" reads "cover_file_id" and fills in "cover_file_id",
    // "cover_file_size" and "cover_file_sha256". A chosen file that is not among the images gives
    // way to the first one. With no images at all, the three are taken from an empty Json.
    const auto chosen = firstWhere(images, [&](const Json& file) { return file["id"] == row[key + "_id"]; });
    const Json file = chosen.value_or(images.value(0));
    return row.set(key + "_id", file["id"]).set(key + "_size", file["size_bytes"]).set(key + "_sha256", file["sha256"]);
}

// Builds from the inside out: revisions with their files, then each part's images, and last the
// project, whose cover can come from any of its parts.
Json projectTree(Workshop& workshop, const Json& project, bool newestFirst = false)
{
    JsonList parts;
    JsonList allImages;
    for (const Json& part : workshop.table("3d_parts").where("project_id", project["id"])) {
        JsonList revisions = mapped(workshop.table("3d_revisions").where("part_id", part["id"]),
            [&](const Json& revision) { return revisionTree(workshop, revision); });
        // Must happen before the images are gathered, since the first image becomes the thumbnail
        // when none is chosen. In the sample data the lists therefore show the picture from "v2"
        // for the part "Lucka", while the single project shows the one from "v1".
        if (newestFirst)
            std::ranges::reverse(revisions);
        const JsonList images = imagesOf(revisions);
        parts.append(
            withPicture(part, "thumbnail_file", images).with("revisions", revisions).with("preview_images", images));
        allImages += images;
    }
    const auto titled = [&](const Json& link) {
        // The title is looked up at each request, so a renamed repair project shows under its new
        // name.
        return link.with("title", workshop.table("projects").where("id", link["repair_project_id"]).value(0)["title"]);
    };
    return withPicture(project, "cover_file", allImages)
        .with("parts", parts)
        .with("parts_count", parts.size())
        .with("links", mapped(workshop.table("3d_links").where("project_id", project["id"]), titled));
}

// Follows the links backwards, from a repair project to its 3D projects. In the sample data,
// repair project 2 leads to 3D project 1.
ServerAnswer related(Workshop& workshop, const ServerRequest& request)
{
    return mapped(workshop.table("3d_links").where("repair_project_id", request.id(0)), [&](const Json& link) {
        return workshop.table("3d_projects").row(link["project_id"].asInt()).with("project_3d_id", link["project_id"]);
    });
}

ServerAnswer filamentHistory(Workshop& workshop, const ServerRequest& request)
{
    const Json print = workshop.table("3d_prints").row(request.id(0));
    // A print without a booking may lack "consumable_id", as the second sample print does. No row
    // then matches, and the balance is read from an empty Json.
    const Json filament = workshop.table("consumables").where("id", print["consumable_id"]).value(0);
    return Json::object(
        {{"consumed_grams", print["filament_total_grams"]}, {"stock_balance_grams", filament["quantity"]}});
}

// Takes the print's new total, not the difference. What was booked before is first given back to
// the stock: with 820 g left, a change from 6 g to 8 g leaves 820 + 6 - 8 = 818 g.
Json bookTotal(Workshop& workshop, Id printId, Id filament, double total, const Json& reason)
{
    const std::optional<double> before = workshop.table("3d_prints").row(printId)["filament_total_grams"].optNumber();
    const double balance =
        workshop.table("consumables").row(filament)["quantity"].asNumber() + before.value_or(0) - total;
    // Checked before the first write, so a refusal leaves stock, print and ledger as they were.
    // Using up the stock to exactly 0 is allowed.
    if (balance < 0)
        throw ServerAnswer::error(409, "Saldot räcker inte.");
    // An empty optional differs from any number, so a first booking of 0 g is still recorded.
    // Booking the same total again writes nothing and is reported as unchanged.
    if (before != total) {
        workshop.table("consumables").update(filament, Json::object({{"quantity", balance}}));
        // The filament is saved with the total, because a later correction finds it here.
        workshop.table("3d_prints")
            .update(printId, Json::object({{"filament_total_grams", total}, {"consumable_id", filament}}));
        workshop.table("3d_ledger")
            .add(Json::object({{"print_id", printId}, {"kind", before ? "korrigering" : "uttag"},
                {"grams_after", total}, {"stock_balance_after", balance}, {"reason", reason}}));
    }
    return Json::object({{"unchanged", before == total}, {"remaining_grams", balance}});
}

ServerAnswer withdraw(Workshop& workshop, const ServerRequest& request)
{
    // A print can be withdrawn for only once; after that its total is changed through correct().
    // The first sample print already has a total and is refused here, while the second can be
    // booked.
    if (!workshop.table("3d_prints").row(request.id(0))["filament_total_grams"].isNull())
        return ServerAnswer::error(409, "Utskriften är redan bokförd.");
    return bookTotal(
        workshop, request.id(0), request.json["consumable_id"].asInt(), request.json["grams"].asNumber(), {});
}

ServerAnswer correct(Workshop& workshop, const ServerRequest& request)
{
    // The filament comes from the print and not from the request, so that the grams go back to the
    // same stock they were taken from. It relies on the print having a "consumable_id", which
    // withdraw stores.
    const Id filament = workshop.table("3d_prints").row(request.id(0))["consumable_id"].asInt();
    return bookTotal(
        workshop, request.id(0), filament, request.json["corrected_total_grams"].asNumber(), request.json["reason"]);
}

// A reference holds just a kind and an id. The kind "print" points into "3d_prints" and any other
// into "3d_files"; both have a "revision_id", which leads on to the revision, its part and its
// tests.
Json describedReference(Workshop& workshop, const Json& reference)
{
    const bool isPrint = reference["kind"] == "print";
    const Json source = workshop.table(isPrint ? "3d_prints" : "3d_files").row(reference["source_id"].asInt());
    const Json revision = workshop.table("3d_revisions").row(source["revision_id"].asInt());
    return Json(source).merge(reference).merge(Json::object({
        {"source_name", source["original_name"].text("Utskrift #" + source["id"].text())},
        {"part_name", workshop.table("3d_parts").row(revision["part_id"].asInt())["name"]},
        {"revision_label", revision["label"]},
        {"print_result", source["result"]},
        {"test_outcomes",
            mapped(workshop.table("3d_tests").where("revision_id", revision["id"]),
                [](auto& test) { return test["outcome"]; })},
    }));
}

ServerAnswer finalResults(Workshop& workshop, const ServerRequest& request)
{
    const auto describe = [&](const Json& reference) { return describedReference(workshop, reference); };
    return mapped(workshop.table("3d_results").where("project_id", request.id(0)), [&](const Json& result) {
        return result.with(
            "references", mapped(workshop.table("3d_references").where("result_id", result["id"]), describe));
    });
}

ServerAnswer addReference(Workshop& workshop, const ServerRequest& request)
{
    SampleTable& references = workshop.table("3d_references");
    // Kind and id must both match, since print 1 and file 1 are different sources with the same
    // number. Adding a reference twice leaves one row, and the second answer says that it was
    // already there.
    const bool present = std::ranges::any_of(references.where("result_id", request.id(1)), [&](const Json& row) {
        return row["kind"] == request.json["kind"] && row["source_id"] == request.json["source_id"];
    });
    if (!present)
        references.add(request.json.with("result_id", request.id(1)));
    return Json::object({{"already_present", present}});
}

/// Refuses a change that was made against an older version.
Json updateUnlessStale(SampleTable& table, const ServerRequest& request)
{
    // The first id in the path is the project's; the second is the row's.
    if (table.row(request.id(1))["updated_at"] != request.json["expected_updated_at"])
        throw ServerAnswer::error(409, "Posten har ändrats av någon annan.");
    // Here "updated_at" is a mark to compare for equality, not a time to be read. A new UUID
    // differs after each change, even when two come within the same second. The client must take
    // the new value from the answer before it changes the row again.
    return table.update(request.id(1), request.json.with("updated_at", newUuid()));
}

// The keys "kam" and "faste" are what a commit names in "selected_parts". The file count of 5 is
// the sum of the parts' 4 and 1, so they should be changed together.
const char* const package = R"({"token": "paket-1",
    "project": {"title": "Kabelhållare", "goal": "Håller mätsladdarna ovanför bänken."},
    "counts": {"files": 5, "physical_tests": 1, "slicer_estimates": 2, "lessons": 3, "measurements": 4},
    "parts": [{"key": "kam", "name": "Kam", "revisions": ["v1", "v2"], "files": 4},
              {"key": "faste", "name": "Väggfäste", "revisions": ["v1"], "files": 1}],
    "warnings": ["Två bilder saknar fotodatum."]})";

// Creates rows from the fixed package, guided by the target project and the selected parts in the
// request. Choosing only "kam" gives one part with the revisions "v1" and "v2"; the file counts
// are for show, and no files are created.
ServerAnswer commitImport(Workshop& workshop, const ServerRequest& request)
{
    const Json preview = Json::parse(package);
    const Json target = request.json["project_id"];
    // Without a target, a new project is made from the package's title and goal, even if no part
    // is selected. With one, the parts are added to that project and its own fields are left
    // alone.
    const Json project = target.isNull() ? workshop.table("3d_projects").add(preview["project"])["id"] : target;
    for (const Json& part : preview["parts"].items()) {
        if (!request.json["selected_parts"].items().contains(part["key"]))
            continue;
        // The part has to be added first, as its revisions need the id it is given.
        const Json added =
            workshop.table("3d_parts").add(Json::object({{"project_id", project}, {"name", part["name"]}}));
        for (const Json& label : part["revisions"].items())
            workshop.table("3d_revisions").add(Json::object({{"part_id", added["id"]}, {"label", label}}));
    }
    return Json::object({{"project_id", project}});
}

void addTreeRoutes(Workshop& workshop)
{
    SampleTable& projects = workshop.table("3d_projects");
    const auto serveAdd = [&](const QString& path, const QString& table, const QString& ownerKey) {
        // The handler outlives this helper's parameters, so it holds the owner key by value and a
        // reference to the table itself. The owner's id is set from the path.
        workshop.on("POST /api/print3d/" + path, [&rows = workshop.table(table), ownerKey](auto& request) {
            return rows.add(request.json.with(ownerKey, request.id(0)));
        });
    };
    serveAdd("projects/*/parts", "3d_parts", "project_id");
    serveAdd("projects/*/links", "3d_links", "project_id");
    serveAdd("projects/*/final-results", "3d_results", "project_id");
    serveAdd("projects/*/manual-journal", "3d_notes", "project_id");
    serveAdd("parts/*/revisions", "3d_revisions", "part_id");
    serveAdd("revisions/*/prints", "3d_prints", "revision_id");
    serveAdd("revisions/*/tests", "3d_tests", "revision_id");

    // Both lists give whole trees, with the newest revisions first. The handlers are called after
    // this function is done and may refer only to the workshop and its tables.
    const auto all = [&](auto&) {
        return mapped(projects.rows, [&](auto& row) { return projectTree(workshop, row, true); });
    };
    workshop.on("GET /api/print3d/projects", all);
    workshop.on("GET /api/print3d/library", all);
    workshop.on("GET /api/print3d/projects/*",
        [&](auto& request) { return projectTree(workshop, projects.row(request.id(0))); });
    workshop.on("POST /api/print3d/projects", [&](auto& request) { return projects.add(request.json); });
    workshop.serveUpdate("PUT /api/print3d/projects/*/status", "3d_projects");
    workshop.route("GET /api/print3d/related/*", related);
}

void addFileRoutes(Workshop& workshop)
{
    workshop.serveFile("GET /api/print3d/files/*", "3d_files");
    workshop.on("POST /api/print3d/revisions/*/files", [&](const ServerRequest& request) {
        return addFile(workshop, request.id(0), request.part("file").fileName.value(), request.part("file").content);
    });
    // Only the id is stored. The member must be called "cover_file_id", because withPicture looks
    // for the key with "_id" added and works out size and hash when the project is read. The same
    // holds for the thumbnail below.
    workshop.on("PUT /api/print3d/projects/*/cover", [&](const ServerRequest& request) {
        return workshop.table("3d_projects")
            .update(request.id(0), Json::object({{"cover_file_id", request.json["file_id"]}}));
    });
    workshop.on("PUT /api/print3d/parts/*/thumbnail", [&](const ServerRequest& request) {
        return workshop.table("3d_parts")
            .update(request.id(0), Json::object({{"thumbnail_file_id", request.json["file_id"]}}));
    });
    workshop.on("PUT /api/print3d/revisions/*/primary-files/*", [&](const ServerRequest& request) {
        SampleTable& revisions = workshop.table("3d_revisions");
        // Starts from the stored choices and replaces the one named in the path. Sending the new
        // entry alone would lose the primary files of the other kinds.
        const Json chosen =
            revisions.row(request.id(0))["primary_files"].with(request.arguments[1], request.json["file_id"]);
        return revisions.update(request.id(0), Json::object({{"primary_files", chosen}}));
    });
}

void addRoutes(Workshop& workshop)
{
    addTreeRoutes(workshop);
    addFileRoutes(workshop);
    workshop.route("GET /api/print3d/prints/*/filament", filamentHistory);
    workshop.route("POST /api/print3d/prints/*/filament/withdrawal", withdraw);
    workshop.route("POST /api/print3d/prints/*/filament/correction", correct);

    workshop.route("GET /api/print3d/projects/*/final-results", finalResults);
    workshop.on("PUT /api/print3d/projects/*/final-results/*",
        [&](auto& request) { return updateUnlessStale(workshop.table("3d_results"), request); });
    workshop.route("POST /api/print3d/projects/*/final-results/*/references", addReference);
    workshop.serveDelete("DELETE /api/print3d/projects/*/final-results/*/references/*", "3d_references");
    workshop.serveList("GET /api/print3d/projects/*/manual-journal", "3d_notes", "project_id");
    workshop.on("PUT /api/print3d/projects/*/manual-journal/*",
        [&](auto& request) { return updateUnlessStale(workshop.table("3d_notes"), request); });

    // The preview is the same whatever is uploaded, and commitImport reads the same text, so the
    // two agree on the parts.
    workshop.on("POST /api/print3d/imports/preview", Json::parse(package));
    workshop.route("POST /api/print3d/imports/commit", commitImport);
}

// Rows refer to each other by number, counted from 1 in the order they stand, so a new row belongs
// at the end of its list. The ledger's 6.0 g must equal the first print's "filament_total_grams".
// The second print has no total and is there to be booked. Repair project 2 and consumable 3 are
// rows in tables outside this list.
const char* const rowsByTable = R"({
    "3d_projects": [
        {"title": "Batterilucka till radio", "goal": "En ny lucka som snäpper fast utan skruv.", "status": "active",
         "notes": "Öppningen är 62 × 38 mm.", "created_at": "2025-02-03T09:15:00"},
        {"title": "Klädhängare", "goal": "Krok för antistatrocken.", "status": "active", "created_at": "2025-01-12T16:40:00"},
        {"title": "Spolhållare", "goal": "Hållare för lödtenn.", "status": "archived", "created_at": "2024-10-05T11:00:00"}],
    "3d_links": [{"project_id": 1, "repair_project_id": 2}],
    "3d_parts": [
        {"project_id": 1, "name": "Lucka", "description": "Täcker batterifacket.", "created_at": "2025-02-03T09:20:00"},
        {"project_id": 1, "name": "Snäppklips", "description": "Fjädrande hake.", "created_at": "2025-02-04T13:00:00"}],
    "3d_revisions": [
        {"part_id": 1, "label": "v1", "notes": "", "cad_status": "utkast", "created_at": "2025-02-03T10:00:00"},
        {"part_id": 1, "label": "v2", "notes": "0,3 mm mer spel i gångjärnet.", "cad_status": "utkast",
         "created_at": "2025-02-06T18:30:00"},
        {"part_id": 2, "label": "v0.1", "notes": "", "cad_status": "utkast", "created_at": "2025-02-04T13:05:00"}],
    "3d_prints": [
        {"revision_id": 1, "printer": "Verkstadens skrivare", "material": "PLA", "result": "misslyckad", "consumable_id": 3,
         "slicer_grams": 11.5, "slicer_minutes": 42.0, "actual_grams": 6.0, "actual_minutes": 20.0,
         "filament_total_grams": 6.0, "created_at": "2025-02-03T14:10:00"},
        {"revision_id": 2, "printer": "Verkstadens skrivare", "material": "PETG", "result": "utskriven",
         "slicer_grams": 12.0, "slicer_minutes": 45.0, "actual_grams": 12.5, "created_at": "2025-02-07T08:45:00"}],
    "3d_ledger": [{"print_id": 1, "kind": "uttag", "grams_after": 6.0, "stock_balance_after": 820.0,
                   "created_at": "2025-02-03T15:00:00"}],
    "3d_tests": [{"revision_id": 2, "outcome": "fungerar", "description": "Öppnad och stängd 50 gånger.",
                  "measurements": "Spel 0,25 mm", "next_change": "", "created_at": "2025-02-07T12:00:00"}],
    "3d_notes": [{"project_id": 1, "title": "Mätte öppningen", "text": "62,1 × 38,0 mm med skjutmått.", "kind": "matning",
                  "occurred_on": "2025-02-01", "created_at": "2025-02-08T09:00:00", "updated_at": "2025-02-08T09:00:00"}]})";

void addData(Workshop& workshop)
{
    const Json tables = Json::parse(rowsByTable);
    // The references are plain numbers written in the text, so the order in which the tables are
    // filled does not matter.
    for (const auto& [table, rows] : tables.members()) {
        for (const Json& row : rows.items())
            workshop.table(table).add(row);
    }
    // The files go to revisions 1 and 2, each with one picture. Revision 3 gets none, so the part
    // "Snäppklips" shows how a part without images is handled.
    addFile(workshop, 1, "lucka-v1.stl", "solid lucka1");
    addFile(workshop, 1, "forsta-provet.png", samplePicture(1));
    addFile(workshop, 2, "lucka-v2.stl", "solid lucka2");
    addFile(workshop, 2, "lucka-v2-spegel.stl", "solid spegel");
    addFile(workshop, 2, "lucka-v2.3mf", "PK lucka");
    addFile(workshop, 2, "lucka.scad", "cube([62, 38, 2]);");
    addFile(workshop, 2, "IMG_20250207_101500.png", samplePicture(2));
}

const SampleFeature feature(addRoutes, addData);

} // namespace
} // namespace dizur::sample
