/*
 * Answers questions about the stock items' AI values and library references, and only reads the
 * tables. AI values are given page by page or for one lot, references all at once or for one item
 * together with its identity. The rows are written by the handlers in sample_lot_page.cpp.
 */
#include "core/lists.h"
#include "sample/sample_workshop.h"

// What is known about the stock items beyond their own fields. Tables: "ai_values" and "references".
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

// The section "components" is kept in the table "lots" and has its number in "part_number".
// Another section is itself the table's name and uses "model".
Json identityOf(Workshop& workshop, const QString& section, Id itemId)
{
    const bool isLot = section == "components";
    const Json item = workshop.table(isLot ? "lots" : section).row(itemId);
    return Json::object({{"owner_id", workshop.user["id"]}, {"section", section}, {"item_id", itemId},
        {"component_id", item["component_id"]}, {"source_name", item["name"]},
        {"source_part_number", item[isLot ? "part_number" : "model"]}});
}

ServerAnswer itemLibrary(Workshop& workshop, const ServerRequest& request)
{
    // Lots and other items have their own tables, so the same item id can occur in several
    // sections. Both the id and the section must match.
    const QString section = request.arguments[1];
    const JsonList entries = filtered(workshop.table("references").where("item_id", request.id(2)),
        [&](const Json& entry) { return entry["section"] == section; });
    return Json::object(
        {{"identity", identityOf(workshop, section, request.id(2))}, {"items", entries}, {"pdf_status", JsonList()}});
}

void addRoutes(Workshop& workshop)
{
    // The handlers run after this function has returned. They may refer to the table and the
    // workshop, but not to other locals.
    SampleTable& aiValues = workshop.table("ai_values");
    workshop.on("GET /api/workshops/*/inventory/ai-values", [&](auto& request) {
        // Offset 20 and limit 10 give rows 20 to 29, counted from 0, or fewer at the end of the
        // table. A value that is not a number counts as 0, so a bad limit gives an empty page.
        return aiValues.rows.mid(request.query("offset").toInt(), request.query("limit").toInt());
    });
    workshop.on("GET /api/inventory/*/ai-value",
        [&](auto& request) { return aiValues.where("lot_id", request.id(0)).value(0); });

    workshop.on("GET /api/workshops/*/library-snapshot", [&](auto&) {
        return Json::object({{"owner_id", workshop.user["id"]}, {"items", workshop.table("references").rows}});
    });
    workshop.route("GET /api/workshops/*/library/*/*", itemLibrary);
}

const SampleFeature feature(addRoutes, nullptr, SampleFeature::Stage::Basic);

} // namespace
} // namespace dizur::sample
