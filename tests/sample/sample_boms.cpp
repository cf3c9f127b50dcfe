/*
 * Serves bills of materials and the stock lots reserved for them. The reservations of one BOM are
 * replaced as a whole, and the sum for each lot is worked out from the rows at each request, so
 * there is no stored total to keep in step.
 */
#include "sample/sample_workshop.h"

// The tables are "boms" and "bom_reservations".
namespace dizur {
namespace {

ServerAnswer replaceReservations(SampleWorkshop& workshop, const ServerRequest& request)
{
    const Json bom = workshop.table("boms").row(request.id(0))["id"];
    SampleTable& reservations = workshop.table("bom_reservations");
    // The old rows must go before the new ones are added, or the new ones would be removed too. An
    // empty item list therefore leaves the BOM without reservations.
    reservations.rows.removeIf([&](const Json& row) { return row["bom_id"] == bom; });
    for (const Json& item : request.json["items"].items())
        reservations.add(item.with("bom_id", bom));
    return reservations.where("bom_id", bom);
}

ServerAnswer reservedByLot(SampleWorkshop& workshop, const ServerRequest&)
{
    Json totals = Json::object();
    for (const Json& row : workshop.table("bom_reservations").rows) {
        const QString lot = row["lot_id"].text();
        // A lot seen for the first time counts from 0. Quantities 2 and 5 for lot 3 give {"3": 7},
        // summed over all BOMs.
        totals.set(lot, totals[lot].optInt().value_or(0) + row["quantity"].asInt());
    }
    return totals;
}

void addRoutes(SampleWorkshop& workshop)
{
    workshop.on("GET /api/boms", [&](const ServerRequest&) { return workshop.table("boms").rows; });
    workshop.on(
        "POST /api/boms", [&](const ServerRequest& request) { return workshop.table("boms").add(request.json); });
    workshop.serveUpdate("PATCH /api/boms/*", "boms");
    workshop.serveList("GET /api/boms/*/reservations", "bom_reservations", "bom_id");
    workshop.route("PUT /api/boms/*/reservations", replaceReservations);
    workshop.route("GET /api/boms/reserved/by-lot", reservedByLot);
}

void addData(SampleWorkshop& workshop)
{
    // The overrides are a string that holds JSON, not an object.
    workshop.table("boms").add(Json::object({{"owner_id", SampleWorkshop::ownerId}, {"title", "Nätdel till labbet"},
        {"source_text",
            "4 x 4K7 motstånd 0.25 W\n"
            "12 x Timer MPN: NE555P\n"
            "2 x Kondensator 0805\n"
            "1 x 10 mH drossel\n"},
        {"project_id", 2}, {"match_overrides_json", "{}"}}));
}

const SampleFeature feature(addRoutes, addData);

} // namespace
} // namespace dizur
