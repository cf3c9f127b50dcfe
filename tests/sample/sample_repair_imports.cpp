/*
 * Imports chosen entries from a zipped bundle into a project's journal and remembers each package
 * by its hash. One import writes to three tables: the journal, the origins of its entries, and the
 * imports themselves. The import's own row is written last and is also the reply, which a repeat
 * gets back with another status.
 */
#include "core/sha256.h"
#include "core/zip.h"
#include "sample/sample_workshop.h"

// Tables: "repair_imports" and "journal_origins".
namespace dizur::sample {
namespace {

// The journal entry is added first, because the origin needs its id. The source's title goes into
// the first line of the text, followed by a blank line and the body.
void addEntry(SampleWorkshop& workshop, Id project, const Json& source)
{
    const Json entry = workshop.table("journal").add(Json::object({{"project_id", project}, {"entry_type", "note"},
        {"text", u"[ChatGPT · "_s + source["title"].text() + u"]\n\n"_s + source["body_md"].text()}}));
    workshop.table("journal_origins")
        .add(Json::object({{"project_id", project}, {"log_entry_id", entry["id"]}, {"source_verified", true},
            {"source_kind", source["kind"]}, {"evidence_status", source["evidence_status"]}}));
}

ServerAnswer importBundle(SampleWorkshop& workshop, const ServerRequest& request)
{
    const QByteArray package = request.part("package").content;
    const QString digest = sha256(package);
    // The client sends the hash of the package it looked at, so a package that differs from it is
    // refused before it is opened.
    if (digest.toUtf8() != request.part("expected_zip_sha256").content)
        return ServerAnswer::error(409, "Paketet har ändrats sedan granskningen.");
    // Looks within this project alone: the same package can be imported once into each project.
    for (const Json& receipt : workshop.table("repair_imports").where("project_id", request.id(0))) {
        if (receipt["zip_sha256"] == digest)
            return receipt.with("status", "already_imported");
    }

    const ZipReader zip = ZipReader::fromBytes(package);
    const Json journal = Json::parse(zip.read(*zip.find("journal.json")));
    const Json selected = Json::parse(request.part("selected_ids_json").content);
    // Goes through the bundle and not the selection, so entries keep the bundle's order however
    // they were ticked.
    for (const Json& entry : journal["entries"].items()) {
        if (selected.items().contains(entry["id"]))
            addEntry(workshop, request.id(0), entry);
    }
    // The counts come from the two lists: 5 entries with 2 selected give an excluded_count of 3.
    return workshop.table("repair_imports")
        .add(Json::object({{"project_id", request.id(0)}, {"status", "imported"}, {"zip_sha256", digest},
            {"bundle_id", journal["bundle_id"]}, {"selected_count", selected.size()},
            {"excluded_count", journal["entries"].size() - selected.size()}}));
}

void addRoutes(SampleWorkshop& workshop)
{
    workshop.route("POST /api/projects/*/repair-imports", importBundle);
    // The project routes give this address and the next an empty list. These must take precedence
    // for an import to be seen.
    workshop.serveList("GET /api/projects/*/repair-imports", "repair_imports", "project_id");
    workshop.serveList("GET /api/projects/*/repair-imports/journal-origins", "journal_origins", "project_id");
    // Fixed answers, which say that there are no images left to create and no order to correct.
    workshop.on("GET /api/projects/*/repair-imports/*/image-completion-preview",
        R"({"images_to_create": 0, "image_count": 0, "native_images_existing": 0, "journal_links": 0})"_json);
    workshop.on("GET /api/projects/*/repair-imports/*/journal-order", R"({"status": "already_correct"})"_json);
}

const SampleFeature feature(addRoutes);

} // namespace
} // namespace dizur::sample
