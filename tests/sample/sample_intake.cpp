/*
 * Serves the ways in which new things reach the workshop: a parsed list, an identified item and an
 * inbox of finds. The first two give fixed answers whatever is sent. The inbox is a table filled
 * with two finds, and a decision on one of them is written back to its row and may also start a
 * project.
 */
#include "sample/sample_workshop.h"

// Table: "inbox". The AI sees the same in every photo.
namespace dizur::sample {
namespace {

// The first row is lot 3 over again.
const char* const listRows = R"({"rows": [
    {"name": "Motstånd 220 Ω", "quantity": 20, "part_number": "TF0805-220R", "category": "Motstånd",
     "subtype": "Tjockfilm", "manufacturer": "Nordkomp", "package": "0805", "mounting_type": "SMD",
     "value_number": 220, "value_unit": "Ω", "tolerance_percent": 5, "power_rating_w": 0.125, "confidence": 0.94,
     "raw_text": "20 st TF0805-220R 5% 1/8W"},
    {"name": "Zenerdiod 5,1 V", "quantity": 10, "category": "Diod", "package": "DO-35", "confidence": 0.55,
     "raw_text": "10x ZD 5V1"}]})";

const char* const identifiedItem = R"({"name": "Flussmedel", "category": "lödning blyfri", "unit": "ml",
    "manufacturer": "Termek", "model": "FX-10", "notes": "I spruta.", "confidence": 0.875, "ai_cost_sek": 0.0123})";

// The first find has a place, components and images but no action yet. The second has none of
// those, and its action is already set.
const char* const finds = R"([
    {"title": "Rörradio från 50-talet", "source_place_name": "Loppis på Kvarngatan",
     "source_place_address": "Kvarngatan 4, Uppsala", "quick_summary": "Komplett, men nätsladden är avklippt.",
     "full_analysis": "Elektrolyterna bör bytas innan den får spänning. Utgångstransformatorn ser hel ut.",
     "components": [{"name": "Slutrör", "part_number": "EL84", "why_interesting": "Efterfrågat i gitarrförstärkare."},
                    {"name": "Vridkondensator"}],
     "source_public_id": "fynd/7a", "image_ids": [1, 2, 3]},
    {"title": "Bläckstråleskrivare", "quick_summary": "Två stegmotorer och ett nätaggregat.", "action": "harvest"}])";

// The actions "repair" and "project" start a project, while others are just stored with the find.
ServerAnswer decide(SampleWorkshop& workshop, const ServerRequest& request)
{
    Json decision = request.json;
    if (const QString action = decision["action"].text(); action == u"repair" || action == u"project") {
        // The title comes from the stored find, not from the request.
        const Json title = workshop.table("inbox").row(request.id(1))["title"];
        const Json project = workshop.table("projects").add(Json::object({{"title", title}, {"status", "active"}}));
        // The project has to be added first, because its id is written to the find together with
        // the decision.
        decision.set("linked_project_id", project["id"]);
    }
    return workshop.table("inbox").update(request.id(1), decision);
}

void addRoutes(SampleWorkshop& workshop)
{
    workshop.on("POST /api/workshop/parse-inventory-list", Json::parse(listRows));
    workshop.on("POST /api/workshop/identify-workshop-item", Json::parse(identifiedItem));
    // The rows are read at each request, so a decision shows in the next listing.
    workshop.on("GET /api/workshops/*/inbox", [&](auto&) { return workshop.table("inbox").rows; });
    workshop.route("POST /api/workshops/*/inbox/*/decide", decide);
    // The image id, the second wildcard, alone chooses the picture. The find's id is not looked
    // at, so image 2 is the same for every find.
    workshop.on("GET /api/finds/*/images/*/thumbnail",
        [](auto& request) { return ServerAnswer::bytes(samplePicture(int(request.id(1)))); });
}

void addData(SampleWorkshop& workshop)
{
    for (const Json& find : Json::parse(finds).objects())
        workshop.table("inbox").add(find);
}

const SampleFeature feature(addRoutes, addData);

} // namespace
} // namespace dizur::sample
