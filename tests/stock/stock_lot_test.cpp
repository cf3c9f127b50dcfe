/*
 * Checks how a lot is labelled, which typed counts are accepted, and when two lots are taken to be
 * the same thing. The identity tests start from one complete row and change a few members on a
 * copy, so each case shows what that difference does. Identity is judged strictly: where a field
 * is missing or two candidates are equally good, the answer is no match rather than a guess.
 */
#include "core/text.h"
#include "models/stock/lot_identity.h"
#include "models/stock/stock_quantity.h"
#include "support/testing.h"

namespace dizur {

namespace {

Json resistor()
{
    return R"({"id":5,"component_id":2,"location_id":1,"name":"R 10k","manufacturer":"Exempel","part_number":"R10K",
        "category":"Motstånd","package":"0805","value_number":10,"value_unit":"kΩ","notes":"Rulle"})"_json;
}

} // namespace

TEST(StockLot, LabelsSmallValuesWithoutRoundingThemAway)
{
    // 1.23456 is shown with three decimals, while smaller amounts keep three significant digits:
    // -0.012345 becomes -0.0123, and 0.09999 rounds up to 0.1. 1e-7 is written out without an
    // exponent. A number given as text counts, but 4k7 is not one and leaves the whole label
    // empty, unit included. The space in the unit is trimmed.
    const std::pair<Json, QString> cases[] = {
        {4700.0, "4700 F"},
        {4.7, "4.7 F"},
        {0.125, "0.125 F"},
        {1.23456, "1.235 F"},
        {0.0004, "0.0004 F"},
        {0.0047, "0.0047 F"},
        {-0.012345, "-0.0123 F"},
        {1e-7, "0.0000001 F"},
        {0.09999, "0.1 F"},
        {0, "0 F"},
        {"2.50", "2.5 F"},
        {"4k7", ""},
        {nullptr, ""},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(StockLot(R"({"value_unit":" F"})"_json.with("value_number", number)).valueLabel(), expected);
}

TEST(StockLot, ReplacesGenericNamesAndDoesNotRepeatItself)
{
    // The subtype KOMPONENT says nothing about the lot, so the lines below show the category
    // instead.
    const Json lot = resistor().with("subtype", "KOMPONENT").with("mounting_type", "SMD");
    // A generic word, 73 characters in a row, a pasted label and an empty name all give way to
    // category and value. The detail line then leaves those two out, as the name already says
    // them.
    for (const QString& name : {u"Resistor"_s, QString(73, u'x'), u"KATEGORI: R, Antal: 3"_s, QString()}) {
        EXPECT_EQ(StockLot(lot.with("name", name)).displayName(), "Motstånd · 10 kΩ");
        EXPECT_EQ(StockLot(lot.with("name", name)).detailLine(), "0805 · SMD");
    }
    EXPECT_EQ(StockLot(lot).displayName(), "R 10k");
    EXPECT_EQ(StockLot(lot).detailLine(), "Motstånd · 10 kΩ · 0805 · SMD");
    // With no category or value to take its place, even a generic name is kept.
    EXPECT_EQ(StockLot(R"({"name":"Resistor"})"_json).displayName(), "Resistor");
    EXPECT_EQ(StockLot().displayName(), "Komponent");
}

TEST(StockQuantity, ATypedCountIsAWholeNumberThatALotCanHold)
{
    // The digits are grouped with no-break spaces, so ordinary spaces here would not compare
    // equal. The limit is the largest signed 32-bit number.
    const QString tooMany = "En lagerpost rymmer högst 2\u00A0147\u00A0483\u00A0647.";
    const QString wholeFromOne = "Skriv ett heltal, 1 eller mer.";
    // Spaces around the digits, a plus sign and a leading byte order mark are accepted. 2.0 and
    // 1e3 are refused although their amounts are whole. A number too long even for 64 bits must
    // still be called too large, not malformed.
    const QList<std::pair<QString, QString>> cases = {
        {"", ""},
        {" 12 ", ""},
        {"+12", ""},
        {"2147483647", ""},
        {"2147483648", tooMany},
        {"99999999999999999999", tooMany},
        {"0", wholeFromOne},
        {"-1", wholeFromOne},
        {"2,5", wholeFromOne},
        {"2.0", wholeFromOne},
        {"10 st", wholeFromOne},
        {"1 000", wholeFromOne},
        {"1e3", wholeFromOne},
        {"\uFEFF12", ""},
        {"nan", wholeFromOne},
    };
    for (const auto& [typed, refusal] : cases) {
        EXPECT_EQ(pieceCountRefusal(typed, 1), refusal) << typed;
        // A blank field is the case where the two functions part: it is not refused, yet it is no
        // count.
        EXPECT_EQ(isPieceCount(typed, 1), !isBlank(typed) && refusal.isEmpty()) << typed;
    }
    // The second argument is the lowest count allowed, and the message repeats it.
    EXPECT_EQ(pieceCountRefusal(u"0", 0), "");
    EXPECT_EQ(pieceCountRefusal(u"-1", 0), "Skriv ett heltal, 0 eller mer.");
}

TEST(LotIdentity, TakesAnOfflineSnapshotOnlyOfACompleteRow)
{
    const Json snapshot = inventoryReuseSnapshot(resistor().with("quantity", 3));
    // The snapshot has every identity field in this fixed order, even those the row lacks, such as
    // gender, and leaves out the quantity.
    EXPECT_EQ(snapshot.keys().join(' '),
        "id component_id location_id location name part_number category subtype manufacturer package "
        "mounting_type value_number value_unit tolerance_percent voltage_rating_v power_rating_w dielectric "
        "polarity pin_count pitch_mm gender notes datasheet_url purchase_url estimated_new_price");
    EXPECT_EQ(offlineInventoryIdentity(snapshot), snapshot);
    // Refused are a row with identity fields missing, a component id of 0, and an id written as
    // 5.0 rather than as an integer.
    for (const Json& row : {resistor(), snapshot.with("component_id", 0), snapshot.with("id", 5.0)}) {
        EXPECT_EQ(errorOf([&] { offlineInventoryIdentity(row); }).message(),
            "Lagerkopian saknar identitetsuppgifter. Synkronisera lagret online först.");
    }
}

TEST(LotIdentity, NeedsAnExactAndCompleteCandidate)
{
    // 1e1 equals 10, and package_name stands in for package. A blank note is let past, but a note
    // or category that differs only in case is not, nor is a pin count that the other row lacks.
    const std::pair<Json, bool> changes[] = {
        {R"({"value_number":"1e1"})"_json, true},
        {R"({"package":null,"package_name":"0805"})"_json, true},
        {R"({"notes":" "})"_json, true},
        {R"({"notes":"rulle"})"_json, false},
        {R"({"category":"motstånd"})"_json, false},
        {R"({"pin_count":2})"_json, false},
    };
    for (const auto& [change, same] : changes)
        EXPECT_EQ(sameListInventoryIdentity(resistor().merge(change), resistor()), same) << change.encode();

    // Both sides are the same row here, so it is the gap itself that prevents a match. A value
    // with a decimal comma counts as a gap.
    for (const Json& gap : {R"({"manufacturer":""})"_json, R"({"value_unit":null})"_json,
             R"({"value_number":null,"value_unit":null})"_json, R"({"value_number":"1,5"})"_json})
        EXPECT_FALSE(sameListInventoryIdentity(resistor().merge(gap), resistor().merge(gap))) << gap.encode();
}

TEST(LotIdentity, FindsADuplicateOnlyWhenOneLotStandsOut)
{
    const StockLot here(resistor());
    const StockLot there(resistor().with("id", 6).with("location_id", 9));
    // A single candidate is taken even from another place; with two, the one at the wanted place
    // wins. Without a wanted place neither stands out.
    EXPECT_EQ(findLikelyDuplicate(resistor(), {there}), there);
    EXPECT_EQ(findLikelyDuplicate(resistor(), {there, here}), here);
    EXPECT_FALSE(findLikelyDuplicate(resistor().with("location_id", nullptr), {there, here}));
    // A candidate of another component leaves doubt, even though the other one lies at the right
    // place.
    EXPECT_FALSE(findLikelyDuplicate(resistor(), {here, StockLot(there.json().with("component_id", 3))}));
    EXPECT_FALSE(findLikelyDuplicate(resistor(), {StockLot(resistor().with("id", "5"))}));

    EXPECT_TRUE(sameListInventoryTarget(resistor(), here, {here, there}));
    // Lot 5 is in the list but now lies at place 9, so it is no longer the chosen target.
    EXPECT_FALSE(sameListInventoryTarget(resistor(), here, {StockLot(resistor().with("location_id", 9))}));
}

} // namespace dizur
