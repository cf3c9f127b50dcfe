/*
 * Checks how listInventorySaveIntent turns an inventory row, an operation and an optional chosen
 * lot into a target id and a JSON body, and which message it throws when it refuses. Both tests
 * start from row(), which is valid as it stands, and lay changes over it. lot() is built from that
 * same row, so row and lot agree until a test makes them differ.
 */
#include "models/intake/inventory_save_intent.h"

#include "models/stock/lot_identity.h"
#include "support/testing.h"

namespace dizur {
namespace {

Json row()
{
    // The padded name and the blank notes must be normalised: the create body below expects
    // "NE555" and null.
    return R"({"name": " NE555 ", "manufacturer": "Exempel", "part_number": "NE555P", "category": "IC", "notes": " ",
               "quantity": 5, "location_id": 3})"_json;
}

StockLot lot(const Json& changes = {})
{
    // 20 and 30 differ from the 7 that the tests pass as target, so a mixed-up id shows in
    // targetId or in the body.
    return StockLot(inventoryReuseSnapshot(row().with("id", 20).with("component_id", 30).merge(changes)));
}

TEST(SaveIntent, EachOperationHasItsTargetAndBody)
{
    const auto create = listInventorySaveIntent(row().with("value_number", -5.0), save_operation::create, 7, {});
    EXPECT_EQ(create.targetId, 7);
    // Compared as encoded text, so the order of the keys and the decimal in -5.0 are part of the
    // check.
    EXPECT_EQ(create.payload.encode(),
        R"({"name":"NE555","quantity":5,"location_id":3,"force_new_component":true,"part_number":"NE555P",)"
        R"("category":"IC","subtype":null,"manufacturer":"Exempel","package":null,"mounting_type":null,)"
        R"("value_unit":null,"dielectric":null,"polarity":null,"gender":null,"notes":null,"value_number":-5.0,)"
        R"("tolerance_percent":null,"voltage_rating_v":null,"power_rating_w":null,"pin_count":null,"pitch_mm":null,)"
        R"("datasheet_url":null,"purchase_url":null,"location":null,"estimated_new_price":null})");

    const auto refill = listInventorySaveIntent(row(), save_operation::adjust, 7, {}, lot());
    EXPECT_EQ(refill.targetId, 20);
    EXPECT_EQ(refill.payload,
        R"({"quantity_delta": 5, "purpose_text": "Import från lista/låda", "project_id": null})"_json.with(
            "expected_inventory", lot()));

    // A new lot of the same component may lie elsewhere: the body keeps the row's location 3,
    // although the chosen lot is at 4. With adjust, the same difference is refused below.
    const StockLot elsewhere = lot(R"({"location_id": 4})"_json);
    const auto newLot = listInventorySaveIntent(row(), save_operation::fromComponent, 7, {}, elsewhere);
    EXPECT_EQ(newLot.targetId, 7);
    EXPECT_EQ(newLot.payload,
        R"({"component_id": 30, "quantity": 5, "location_id": 3})"_json.with("expected_inventory", elsewhere));
}

TEST(SaveIntent, RefusesWhatCannotBeSavedAsItStands)
{
    const struct {
        // Merged over row(). Where it is empty the row stays valid, so the refusal must come from
        // the operation or the chosen lot.
        Json changes;
        QString operation;
        std::optional<StockLot> chosen;
        const char* message;
    } cases[] = {
        {R"({"quantity": 0})"_json, "create", {}, "Ogiltig inventeringsrad."},
        {R"({"quantity": "5"})"_json, "create", {}, "Ogiltig inventeringsrad."},
        {R"({"name": " "})"_json, "create", {}, "Ogiltig inventeringsrad."},
        {R"({"location_id": 0})"_json, "create", {}, "Ogiltig inventeringsrad."},
        {R"({"manufacturer": 3})"_json, "create", {}, "Ogiltigt textfält."},
        {R"({"pin_count": 2.5})"_json, "create", {}, "Ogiltigt numeriskt fält."},
        {R"({"voltage_rating_v": -1})"_json, "create", {}, "Ogiltigt numeriskt fält."},
        {{}, "from-component", {}, "Dubblettvalet saknar exakt identitet."},
        {R"({"part_number": "NE556"})"_json, "adjust", lot(), "Dubblettvalet saknar exakt identitet."},
        {R"({"location_id": 4})"_json, "adjust", lot(), "Dubblettvalet har annan lagerplats."},
        {R"({"location_id": null})"_json, "adjust", lot(R"({"location_id": null, "location": "Bänken"})"_json),
            "Dubblettvalet har annan lagerplats."},
        {{}, "merge", lot(), "Okänd inventeringsoperation."},
    };
    for (const auto& c : cases) {
        const auto make = [&] { listInventorySaveIntent(row().merge(c.changes), c.operation, 7, {}, c.chosen); };
        EXPECT_EQ(errorOf(make).message(), c.message) << c.changes.encode();
    }
}

} // namespace
} // namespace dizur
