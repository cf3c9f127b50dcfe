/*
 * Keeps and answers lots, their pictures and datasheets, and the tree of locations. The tables
 * hold plain values; a location's path, a component's totals and a lot's thumbnail are worked out
 * when a row is answered. Writes that can clash make their checks first and refuse with 409 before
 * they touch a table, so a request refused that way changes nothing. The sample lots and pictures
 * go in through the same addLot() and addLotImage() that the routes use.
 */
#include "sample/sample_stock.h"

#include "core/lists.h"
#include "models/stock/identity_fields.h"
#include "models/stock/lot_identity.h"

namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

/// Completes stored lots, with the indexes made once, so that a benchmark's large stock stays cheap to list.
JsonList completed(Workshop& workshop, const JsonList& lots)
{
    // Both indexes cover the whole table and not just `lots`, since a single lot must also be
    // given the totals of its siblings. For sample lots 1 and 2, of component 101, that makes a
    // quantity of 120 + 15 = 135, a count of 2 and the ids 1 and 2.
    QHash<Id, JsonList> lotIds;
    QHash<Id, qint64> totals;
    for (const Json& row : workshop.table("lots").rows) {
        lotIds[row["component_id"].asInt()].append(row["id"]);
        totals[row["component_id"].asInt()] += row["quantity"].asInt();
    }
    QHash<Id, Json> thumbnails;
    for (const Json& image : workshop.table("lot_images").rows) {
        // The first picture in the table wins, so adding another to a lot does not change its
        // thumbnail.
        if (!thumbnails.contains(image["lot_id"].asInt()))
            thumbnails[image["lot_id"].asInt()] = image["id"];
    }
    return mapped(lots, [&](Json row) {
        const Id component = row["component_id"].asInt();
        return row.merge(Json::object({{"location", locationPath(workshop, row["location_id"])},
            {"thumbnail_image_id", thumbnails.value(row["id"].asInt())},
            {"component_total_quantity", totals[component]}, {"component_lot_count", lotIds[component].size()},
            {"component_lot_ids", lotIds[component]}}));
    });
}

ServerAnswer updateLot(Workshop& workshop, const ServerRequest& request)
{
    // Comes before every write, as a stale snapshot throws out of the handler here.
    requireUnchanged(workshop, request.id(0), request.json["expected_inventory"]);
    const Json sharing = lot(workshop, request.id(0))["component_lot_ids"];
    // The client must send back the very list of lots that the edit will reach. For lot 1 that is
    // [1, 2]; if a third lot has joined the component since, the old list no longer matches and
    // the edit is refused. A lot that is alone in its component needs no confirmation.
    if (sharing.size() > 1 && request.json["confirmed_shared_lot_ids"] != sharing)
        return ServerAnswer::error(409, "Komponenten delas av flera lagerposter.");
    // metadataOf() sets every shared key, so this replaces the metadata as a whole: a value that
    // the request leaves out is cleared, not kept. Writing it to all the siblings keeps them
    // alike, which addLot() relies on when it copies from the first.
    for (const Json& id : sharing.items())
        workshop.table("lots").update(id.asInt(), metadataOf(request.json));
    // The place belongs to the one lot and not to its component, so the siblings stay where they
    // are.
    workshop.table("lots").update(request.id(0), Json::object({{"location_id", request.json["location_id"]}}));
    return lot(workshop, request.id(0));
}

void addLotRoutes(Workshop& workshop)
{
    workshop.on(
        "GET /api/workshops/*/inventory", [&](auto&) { return completed(workshop, workshop.table("lots").rows); });
    workshop.on("POST /api/workshops/*/inventory", [&](auto& request) { return addLot(workshop, request.json); });
    workshop.route("PATCH /api/inventory/*", updateLot);
    workshop.on("POST /api/inventory/*/adjust", [&](auto& request) {
        // Booked first and read after, so that the answer has the new quantity and the component's
        // new total. A booking that is refused throws past the read.
        book(workshop, request.id(0), request.json["quantity_delta"].asInt(), request.json);
        return lot(workshop, request.id(0));
    });
    workshop.serveDelete("DELETE /api/inventory/*", "lots");

    workshop.serveList("GET /api/inventory/*/images", "lot_images", "lot_id");
    workshop.serveFile("GET /api/inventory/*/images/*/file", "lot_images");
    workshop.serveFile("GET /api/inventory/*/images/*/thumbnail", "lot_images");
    workshop.on("POST /api/inventory/*/images",
        [&](auto& request) { return addLotImage(workshop, request.id(0), request.part("file").content); });
    workshop.serveList("GET /api/inventory/*/datasheets", "datasheets", "lot_id");
    workshop.serveFile("GET /api/inventory/*/datasheets/*/file", "datasheets");
}

ServerAnswer deleteLocation(Workshop& workshop, const ServerRequest& request)
{
    const Id id = request.id(0);
    const auto holds = [&](const char* table) { return !workshop.table(table).where("location_id", id).isEmpty(); };
    // Locations inside this one count as contents too. Removing it with a child left would make
    // locationPath() of that child throw a 404, and with it the whole list of locations.
    if (!workshop.table("locations").where("parent_id", id).isEmpty()
        || std::ranges::any_of(std::array{"lots", "tools", "consumables", "materials"}, holds))
        return ServerAnswer::error(409, "Placeringen är inte tom.");
    workshop.table("locations").remove(id);
    return ServerAnswer::ok();
}

void addLocationRoutes(Workshop& workshop)
{
    // The handlers keep this reference after the function has returned. The tables lie in a
    // std::map, where adding another table does not move those already there.
    SampleTable& locations = workshop.table("locations");
    const auto withPath = [&](const Json& row) { return row.with("path", locationPath(workshop, row["id"])); };
    // `withPath` is a local of this function and is captured by copy; what goes by reference
    // belongs to the workshop, which outlives the call.
    workshop.on("GET /api/workshops/*/locations", [&, withPath](auto&) { return mapped(locations.rows, withPath); });
    workshop.on("POST /api/workshops/*/locations",
        [&, withPath](auto& request) { return withPath(locations.add(request.json)); });
    workshop.on("PATCH /api/locations/*", [&, withPath](auto& request) {
        // Walks from the new parent up to the root before anything is stored, because
        // locationPath() would never end on a circle. Moving location 3 into 4 is refused: 4 is
        // not 3, but the parent of 4 is. A request without a parent skips the loop, and an unknown
        // parent gives a 404.
        for (Json above = request.json["parent_id"]; !above.isNull();
            above = locations.row(above.asInt())["parent_id"]) {
            if (above == request.id(0))
                throw ServerAnswer::error(409, "En placering kan inte ligga i sig själv.");
        }
        return withPath(locations.update(request.id(0), request.json));
    });
    workshop.route("DELETE /api/locations/*", deleteLocation);
}

void addRoutes(Workshop& workshop)
{
    addLotRoutes(workshop);
    addLocationRoutes(workshop);
}

// Location 4 lies three levels deep, so its path is "Skåp A / Låda 2 / Fack 3".
const char* const locationRows = R"([
    {"id": 1, "name": "Skåp A", "kind": "Skåp", "parent_id": null},
    {"id": 2, "name": "Låda 1", "kind": "Låda", "parent_id": 1},
    {"id": 3, "name": "Låda 2", "kind": "Låda", "parent_id": 1},
    {"id": 4, "name": "Fack 3", "kind": "Fack", "parent_id": 3},
    {"id": 5, "name": "Arbetsbänk", "kind": "Förvaringsställe", "parent_id": null},
    {"id": 6, "name": "Övre hyllan", "kind": "Hylla", "parent_id": null}])";

// Lots 1 and 2 share a component, lot 7 is out of stock, and lots 9 and 12 have no place.
const char* const lotRows = R"([
    {"id": 1, "component_id": 101, "name": "Motstånd 4,7 kΩ", "part_number": "MF25-4K7", "category": "Motstånd",
     "subtype": "Metallfilm", "manufacturer": "Nordkomp", "package": "Axial", "mounting_type": "THT",
     "value_number": 4.7, "value_unit": "kΩ", "tolerance_percent": 1.0, "power_rating_w": 0.25,
     "estimated_new_price": 0.5, "unit_cost": 0.3, "quantity": 120, "location_id": 2},
    {"id": 2, "component_id": 101, "quantity": 15, "location_id": 5},
    {"id": 3, "name": "Motstånd 220 Ω", "part_number": "TF0805-220R", "category": "Motstånd", "subtype": "Tjockfilm",
     "manufacturer": "Nordkomp", "package": "0805", "mounting_type": "SMD", "value_number": 220.0, "value_unit": "Ω",
     "tolerance_percent": 5.0, "power_rating_w": 0.125, "quantity": 480, "location_id": 2},
    {"id": 4, "name": "Keramisk kondensator 100 nF", "part_number": "KC0805-104", "category": "Kondensator",
     "subtype": "Keramisk", "manufacturer": "Elkon", "package": "0805", "mounting_type": "SMD", "value_number": 100.0,
     "value_unit": "nF", "tolerance_percent": 10.0, "voltage_rating_v": 50.0, "dielectric": "X7R", "unit_cost": 0.4,
     "quantity": 250, "location_id": 3},
    {"id": 5, "name": "Elektrolytkondensator 470 µF", "part_number": "EL25-471", "category": "Kondensator",
     "subtype": "Elektrolyt", "manufacturer": "Elkon", "package": "Radial", "mounting_type": "THT",
     "value_number": 470.0, "value_unit": "µF", "voltage_rating_v": 25.0, "polarity": "Polariserad", "pitch_mm": 5.0,
     "notes": "Låg ESR, 105 °C. Passar i nätdelar.", "estimated_new_price": 6.0, "unit_cost": 4.5, "quantity": 18,
     "location_id": 4},
    {"id": 6, "name": "Likriktardiod 1N4007", "part_number": "1N4007", "category": "Diod", "package": "DO-41",
     "mounting_type": "THT", "voltage_rating_v": 1000.0, "unit_cost": 0.8, "quantity": 64, "location_id": 3},
    {"id": 7, "name": "NPN-transistor BC547B", "part_number": "BC547B", "category": "Transistor", "subtype": "NPN",
     "package": "TO-92", "mounting_type": "THT", "pin_count": 3, "quantity": 0, "location_id": 3},
    {"id": 8, "name": "Timerkrets NE555", "part_number": "NE555P", "category": "IC", "package": "DIP-8",
     "mounting_type": "THT", "pin_count": 8, "datasheet_url": "https://example.com/datablad/ne555.pdf",
     "purchase_url": "https://example.com/butik/ne555", "estimated_new_price": 7.9, "unit_cost": 5.0, "quantity": 9,
     "location_id": 4},
    {"id": 9, "name": "Spänningsregulator 7805", "part_number": "L7805CV", "category": "IC", "package": "TO-220",
     "mounting_type": "THT", "pin_count": 3, "notes": "Urlödda ur en skrivare, provade.", "quantity": 4},
    {"id": 10, "name": "Stiftlist 1×40", "category": "Kontakt", "mounting_type": "THT", "pin_count": 40,
     "pitch_mm": 2.54, "gender": "Hane", "quantity": 12, "location_id": 5},
    {"id": 11, "name": "Lysdiod röd 5 mm", "category": "LED", "package": "5 mm", "mounting_type": "THT",
     "quantity": 75, "location_id": 2},
    {"id": 12, "name": "Relä 12 V växlande", "part_number": "RL12-1C", "category": "Relä", "mounting_type": "THT",
     "voltage_rating_v": 12.0, "pin_count": 5, "unit_cost": 18.0, "quantity": 3}])";

void addData(Workshop& workshop)
{
    // Locations go first: addLot() answers with the completed lot, and looking up the path of a
    // location that is not there yet would throw.
    for (const Json& row : Json::parse(locationRows).objects())
        workshop.table("locations").add(row);
    // The order of the rows matters as well. Lot 2 gives no name or category of its own and takes
    // them from lot 1, which must already be stored.
    for (const Json& row : Json::parse(lotRows).objects())
        addLot(workshop, row);
    for (const int lotId : {1, 5, 8})
        addLotImage(workshop, lotId, samplePhoto(lotId));
    // A second picture for lot 8, which gives one lot a list of several while its thumbnail stays
    // the first.
    addLotImage(workshop, 8, samplePhoto(2));
}

const SampleFeature feature(addRoutes, addData, SampleFeature::Stage::Basic);

} // namespace

Json metadataOf(const Json& fields)
{
    // Every key is set, also those missing from `fields`, and what is not a shared key is dropped.
    // A whole row can therefore be passed in without its id, quantity or place coming along.
    Json metadata;
    for (const QString& key : metadataKeys())
        metadata.set(key, fields[key]);
    return metadata;
}

Json locationPath(SampleWorkshop& workshop, const Json& locationId)
{
    if (locationId.isNull())
        return nullptr;
    // An id that is in no row throws a 404 here; null, the parent of a root, is what ends the
    // recursion.
    const Json row = workshop.table("locations").row(locationId.asInt());
    const Json above = locationPath(workshop, row["parent_id"]);
    return above.isNull() ? row["name"] : Json(above.text() + " / " + row["name"].text());
}

Json lot(SampleWorkshop& workshop, Id id)
{
    // Indexes the tables for one lot, so in a loop over a large stock each call costs a pass over
    // all of it.
    return completed(workshop, {workshop.table("lots").row(id)}).first();
}

Json addLot(SampleWorkshop& workshop, const Json& fields)
{
    SampleTable& lots = workshop.table("lots");
    // Lots stored by this function end up with a component, so fields that name none match no
    // sibling among them.
    const JsonList siblings = lots.where("component_id", fields["component_id"]);
    // With a sibling present its metadata is used and that in `fields` is ignored, so a component
    // cannot get two descriptions. Quantity, place and unit cost are the lot's own and always come
    // from `fields`.
    Json row = metadataOf(siblings.isEmpty() ? fields : siblings.first()).setUnlessNull("id", fields["id"]);
    row.merge(Json::object({{"quantity", fields["quantity"].orElse(0)}, {"location_id", fields["location_id"]},
        {"unit_cost", fields["unit_cost"]}}));
    // The component's id may be built from the lot's, which is known only once the table has given
    // it; hence the second write. Lot 3, which names no component, gets 103.
    const Id id = lots.add(row)["id"].asInt();
    // Far from the lot ids, so that one cannot be taken for the other unnoticed.
    lots.update(id, Json::object({{"component_id", fields["component_id"].orElse(100 + id)}}));
    return lot(workshop, id);
}

Json addLotImage(SampleWorkshop& workshop, Id lotId, const QByteArray& content)
{
    // The id is read from the lot's row instead of taken from the argument, so a picture for an
    // unknown lot throws a 404 and is not stored.
    const Json image = Json::object({{"lot_id", workshop.table("lots").row(lotId)["id"]}});
    return workshop.table("lot_images").addFile(image, content);
}

Json book(SampleWorkshop& workshop, Id lotId, qint64 delta, const Json& booking)
{
    // The snapshot is compared with the lot as it is before the booking, so this must precede the
    // update.
    requireUnchanged(workshop, lotId, booking["expected_inventory"]);
    const qint64 quantity = workshop.table("lots").row(lotId)["quantity"].asInt() + delta;
    // Thrown before either table is written. With 9 in stock, -9 leaves 0 and is allowed, while
    // -10 would leave -1 and is refused without a transaction.
    if (quantity < 0)
        throw ServerAnswer::error(409, "Saldot räcker inte.");
    workshop.table("lots").update(lotId, Json::object({{"quantity", quantity}}));
    return workshop.table("transactions")
        .add(Json::object({{"lot_id", lotId}, {"quantity_delta", delta}, {"resulting_quantity", quantity},
            {"purpose_text", booking["purpose_text"]}, {"project_id", booking["project_id"]}}));
}

void requireUnchanged(SampleWorkshop& workshop, Id lotId, const Json& snapshot)
{
    // The snapshot is taken of the completed lot, by the same function that the app's model
    // offers. A request that sends none is let through unchecked.
    if (!snapshot.isNull() && snapshot != inventoryReuseSnapshot(lot(workshop, lotId)))
        throw ServerAnswer::error(409, "Lagerposten har ändrats sedan den lästes.");
}

} // namespace dizur::sample
