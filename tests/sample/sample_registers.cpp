/*
 * Serves three registers that work alike, for tools, consumables and materials, with one set of
 * routes built for each kind. The table names and addresses are derived from the kind, so the
 * handlers differ only in the tables they refer to. Items are stored as sent, and the location's
 * path and the thumbnail are added to each reply. The starting rows are grouped by table name in
 * one JSON literal.
 */
#include "core/lists.h"
#include "sample/sample_stock.h"

// Tables: "tools", "consumables" and "materials", and "tool_images" and so on.
namespace dizur::sample {
namespace {

// The kind is a singular word whose plural is formed with an s, as "tool" gives the tables "tools"
// and "tool_images". A new kind must follow the same pattern.
void addRegisterRoutes(SampleWorkshop& workshop, const QString& kind)
{
    const QString section = kind + 's';
    const QString imageTable = kind + "_images";
    SampleTable& items = workshop.table(section);
    SampleTable& images = workshop.table(imageTable);
    // Worked out anew for each reply and not stored, so a moved location or a new picture shows at
    // once. The thumbnail is the item's first image, and its id is null when there is none.
    const auto completed = [&](const Json& item) {
        return item.with("location", locationPath(workshop, item["location_id"]))
            .with("thumbnail_image_id", images.where("item_id", item["id"]).value(0)["id"]);
    };

    // The helper is captured by value because it is a local variable that is gone when the handler
    // runs. The rest is captured by reference, which works because those are references to the
    // workshop and its tables.
    workshop.on("GET /api/workshops/*/" + section, [&, completed](auto&) { return mapped(items.rows, completed); });
    workshop.on("POST /api/workshops/*/" + section,
        [&, completed](auto& request) { return completed(items.add(request.json)); });
    workshop.on("PATCH /api/" + section + "/*",
        [&, completed](auto& request) { return completed(items.update(request.id(0), request.json)); });
    workshop.serveDelete("DELETE /api/" + section + "/*", section);
    workshop.on("POST /api/" + section + "/*/adjust", [&, completed](const ServerRequest& request) {
        // A negative delta takes from the stock. With 0.2 litres left, -0.5 would give -0.3 and is
        // refused before anything is written, while -0.2 may empty it.
        const double quantity = items.row(request.id(0))["quantity"].asNumber() + request.json["delta"].asNumber();
        if (quantity < 0)
            throw ServerAnswer::error(409, "Saldot räcker inte.");
        return completed(items.update(request.id(0), Json::object({{"quantity", quantity}})));
    });

    // Pictures are addressed by the singular kind under a shared path, unlike the items, whose
    // addresses use the plural.
    const QString imagePath = "/api/workshop-items/" + kind + "/*/images";
    workshop.serveList("GET " + imagePath, imageTable, "item_id");
    workshop.serveFile("GET " + imagePath + "/*/file", imageTable);
    workshop.serveFile("GET " + imagePath + "/*/thumbnail", imageTable);
    workshop.on("POST " + imagePath, [&](auto& request) {
        return images.addFile(Json::object({{"item_id", request.id(0)}}), request.part("file").content);
    });
}

void addRoutes(SampleWorkshop& workshop)
{
    for (const char* kind : {"tool", "consumable", "material"})
        addRegisterRoutes(workshop, kind);
}

// Consumable 2 needs restocking, and material 3 has run out.
const char* const rowsByTable = R"({
    "tools": [
        {"name": "Lödstation", "category": "Lödning", "manufacturer": "Termek", "model": "LS-80", "quantity": 1,
         "location_id": 5, "notes": "Mejselspets 2,4 mm sitter i."},
        {"name": "Multimeter", "category": "Mätning", "manufacturer": "Voltek", "model": "DM-117", "quantity": 2,
         "location_id": 5, "notes": ""},
        {"name": "ESD-pincett", "category": "Handverktyg", "manufacturer": "", "model": "", "quantity": 4,
         "location_id": null, "notes": ""}],
    "consumables": [
        {"name": "Lödtenn 0,5 mm", "category": "Lödning", "quantity": 250.0, "unit": "g", "reorder_level": 50.0,
         "stock_alert_enabled": true, "location_id": 5, "notes": "Blyfritt, med flusskärna.", "purchase_url": ""},
        {"name": "Isopropanol", "category": "Rengöring", "quantity": 0.2, "unit": "l", "reorder_level": 0.5,
         "stock_alert_enabled": true, "location_id": 6, "notes": "", "purchase_url": "https://example.com/butik/ipa"},
        {"name": "PLA-filament svart", "category": "Filament", "quantity": 820.0, "unit": "g", "reorder_level": 200.0,
         "stock_alert_enabled": false, "location_id": 6, "notes": "1,75 mm", "purchase_url": ""}],
    "materials": [
        {"name": "Krympslang 3 mm", "category": "Isolering", "quantity": 4.5, "unit": "m", "reorder_level": 1.0,
         "stock_alert_enabled": true, "location_id": 6, "notes": "", "purchase_url": ""},
        {"name": "Experimentkort 100×160", "category": "Mönsterkort", "quantity": 6.0, "unit": "st",
         "reorder_level": 0.0, "stock_alert_enabled": false, "location_id": 1, "notes": "", "purchase_url": ""},
        {"name": "Kopplingstråd röd", "category": "Kabel", "quantity": 0.0, "unit": "m", "reorder_level": 2.0,
         "stock_alert_enabled": true, "location_id": null, "notes": "", "purchase_url": ""}]})";

void addData(SampleWorkshop& workshop)
{
    const Json tables = Json::parse(rowsByTable);
    // The outer keys are the table names, so they must be the same as those addRegisterRoutes
    // derives.
    for (const auto& [table, rows] : tables.members()) {
        for (const Json& row : rows.items())
            workshop.table(table).add(row);
    }
    // Belongs to the first tool, the soldering station. The other items start without a picture,
    // which shows the replies with a null thumbnail.
    workshop.table("tool_images").addFile(Json::object({{"item_id", 1}}), samplePhoto(3));
}

const SampleFeature feature(addRoutes, addData, SampleFeature::Stage::Basic);

} // namespace
} // namespace dizur::sample
