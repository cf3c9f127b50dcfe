/*
 * Checks the models behind the intake without a screen or a server: how a parsed map or typed text
 * becomes a draft row, which duplicate choices a draft allows, and when a journal batch may be
 * recovered. Each test starts from sound data and changes one thing at a time, so a failure points
 * to the rule that was broken.
 */
#include "models/intake/intake_draft.h"
#include "models/intake/save_journal_batch.h"
#include "support/testing.h"

namespace dizur {
namespace {

const Json timer = R"({"name": "NE555", "manufacturer": "Elkon", "part_number": "NE555P", "category": "IC"})"_json;

// Lots from here share a component and differ in id and place alone, so the place has to decide
// between them.
StockLot timerLot(Id id, const Json& location)
{
    return StockLot(timer.with("id", id).with("component_id", 9).with("location_id", location));
}

TEST(ImportDraftRow, ReadsWhatAParserGives)
{
    // Each pair holds what a parser gives and the fields expected from it. "4K7" in a name turns
    // the unit Ω into 4.7 kΩ; a quantity of 2.9 is cut to 2, but the text "2.9" gives the default
    // 1; and a place given by the parser yields to the default place 4.
    const Json cases = R"([
        [{"raw_text": " Kondensator 100 nF "},
         {"name": "Kondensator 100 nF", "value_number": 100, "value_unit": "nF", "category": "Kondensator", "quantity": 1}],
        [{"name": "Motstånd 4K7", "value_unit": "Ω"}, {"value_number": 4.7, "value_unit": "kΩ"}],
        [{"name": "10 nF", "value_number": "4,7", "quantity": 2.9}, {"value_number": 4.7, "value_unit": "", "quantity": 2}],
        [{"quantity": "2.9", "pin_count": 8.0, "location_id": 9}, {"quantity": 1, "pin_count": null, "location_id": 4}],
        [{"quantity": 0, "pin_count": 8}, {"quantity": 0, "pin_count": 8, "notes": "", "pitch_mm": null}]])"_json;
    for (const Json& pair : cases.items()) {
        const Json map = ImportDraftRow::fromMap(pair.at(0), 4).toMap();
        EXPECT_EQ(map.size(), 20);
        // Merging the expected fields changes nothing if they already have those values, so fields
        // not listed are left unchecked.
        EXPECT_EQ(Json(map).merge(pair.at(1)), map);
    }
}

TEST(ImportDraftRow, KeepsItsQuantityAndRefusesNumbersThatCannotBeRead)
{
    auto row = ImportDraftRow::fromMap(
        R"({"name": "R", "category": "Motstånd", "value_number": 10, "value_unit": "Ω"})"_json, {});
    row.typeQuantity("12");
    // The unreadable text leaves the quantity at 12, as the summary shows, but makes the row
    // invalid until it is mended.
    row.typeQuantity("12x");
    EXPECT_EQ(row.summary(), "Motstånd · 10 Ω · 12 st");
    EXPECT_FALSE(row.isValid()) << "the text that stands is not what would be saved";
    row.typeQuantity("12");
    for (const char* unread : {"hög", "1e999", "12 V"}) {
        row.typed.voltageRating = unread;
        EXPECT_FALSE(row.isValid()) << unread;
    }
    // Blanks around the number and a decimal comma are accepted. The row is refused below for its
    // pin count "8.0", and turns valid once that is cleared.
    row.typed.voltageRating = " 12,5 ";
    row.typed.pinCount = "8.0";
    EXPECT_FALSE(row.isValid());
    row.typed.pinCount = "";
    EXPECT_TRUE(row.isValid());
}

TEST(IntakeDraft, AllowsOnlyTheChoicesThatFitTheDuplicate)
{
    IntakeDraft draft(false);
    draft.setStock({timerLot(1, 2), timerLot(2, 5)});
    draft.setRows(JsonList(150, timer));
    ASSERT_EQ(draft.rows().size(), 120);
    ImportDraftRow& row = *draft.rows().first();
    EXPECT_FALSE(row.duplicate) << "two lots, and no place to choose by";

    // Place 5 singles out lot 2. The later change of default place does not move the row, as it
    // already has one.
    draft.chooseDefaultLocation(5);
    ASSERT_TRUE(row.duplicate);
    EXPECT_EQ(row.duplicate->id(), 2);
    EXPECT_FALSE(draft.applyDuplicateAction(DuplicateAction::AddBalance)) << "none is marked";
    draft.markDuplicates(true);
    EXPECT_FALSE(draft.applyDuplicateAction(DuplicateAction::NewLocation)) << "needs a server";
    EXPECT_TRUE(draft.applyDuplicateAction(DuplicateAction::AddBalance));

    draft.chooseDefaultLocation(2);
    EXPECT_EQ(row.duplicateAction, DuplicateAction::AddBalance) << "a placed row keeps its choice";
    row.images.append("a.png");
    EXPECT_FALSE(draft.allows(row, DuplicateAction::AddBalance));
}

TEST(SaveJournalBatch, RecoversOnlyAWholeBatch)
{
    const Json whole = R"({"request_id": "r", "batch_id": "b", "position": 0, "payload_json": "{\"request_id\": \"r\"}",
        "image_paths_json": "[\"a\"]", "receipt_json": "{}", "server_epoch": "1-0123456789abcdef0123456789abcdef",
        "secured_image_count": 1, "acknowledged_image_count": 1})"_json;
    // The first row stays whole and the second gets one change, so a single bad row is enough to
    // condemn the batch.
    const auto batchWith = [&](const JsonMember& change) {
        return SaveJournalBatch{{SaveJournalRow(whole), SaveJournalRow(whole.with(change.key, change.value))}};
    };
    EXPECT_TRUE(batchWith({"position", 1}).allAcknowledged());
    // A photo that is secured but not yet acknowledged can still be sent, so the batch is
    // unfinished but recoverable.
    EXPECT_TRUE(batchWith({"acknowledged_image_count", 0}).canRecover());
    EXPECT_FALSE(batchWith({"acknowledged_image_count", 0}).allAcknowledged());
    // Each fault breaks an agreement within the row or with its neighbour. For example, request id
    // "s" differs from the "r" in the payload, and 2 acknowledged images exceed the 1 that was
    // secured.
    const Json faults = R"({"receipt_json": null, "server_epoch": null, "batch_id": "c", "request_id": "s",
        "secured_image_count": 0, "acknowledged_image_count": 2, "image_paths_json": "{"})"_json;
    for (const JsonMember& fault : faults.members())
        EXPECT_FALSE(batchWith(fault).canRecover()) << fault.key;
}

} // namespace
} // namespace dizur
