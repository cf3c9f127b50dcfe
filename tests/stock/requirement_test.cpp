/*
 * Table-driven checks pin how free BOM text becomes a value, a category, a quantity and a key, and
 * how the parsed requirement is then scored against stock lots. The matching tests send a line
 * through parseBomText to a requirement, and a matcher built from JSON lots answers with scored,
 * ordered matches. Two small helpers wrap that path, so a table row needs just a line, a lot and
 * the expected text. Results are compared exactly, and the tests share no mutable state.
 */
#include "core/lists.h"
#include "models/stock/inventory_matcher.h"
#include "support/testing.h"
#include <iostream>

namespace dizur {

namespace {

BomRequirement requirement(const QString& line)
{
    // There is no fallback here: the line must yield at least one requirement, and later ones are
    // ignored.
    return parseBomText(line).at(0);
}

/// "111 strong: kategori värde", or nothing when the lot is not offered.
QString offerOf(const QString& line, const Json& lot)
{
    const auto matches = InventoryMatcher({StockLot(lot)}).matchRequirement(requirement(line));
    // A null QString compares equal to "", which is how the tables write "not offered".
    if (matches.isEmpty())
        return {};
    // Reasons are joined in the order the matcher gives them, so the tables pin that order too.
    return intText(matches[0].score) + (matches[0].strong ? u" strong: "_s : u": "_s) + matches[0].reasons.join(u' ');
}

} // namespace

TEST(ElectricalValue, ReadsUnitsAndResistorCodes)
{
    // An empty second column means no value is found. The escapes keep lookalikes apart: U+00B5
    // and U+03BC both come out as "u", while the ohm sign U+2126 and the Kelvin sign U+212A are
    // not read as Ω and K.
    const std::pair<QString, QString> cases[] = {
        {"100nF 50V X7R", "100 nF"},
        {"4,7 uF", "4.7 uF"},
        {"2.2\u00B5F", "2.2 uF"},
        {"2.2\u03BCF", "2.2 uF"},
        {"10 UF", "10 UF"},
        {"10 kohm", "10 kΩ"},
        {"100 ohm", "100 Ω"},
        {"4K7", "4.7 kΩ"},
        {"470R", "470 Ω"},
        {"2m2", "2.2 MΩ"},
        {"1/4W 10k", "10 kΩ"},
        {"10\u00A0nF", "10 nF"},
        {"3,3 V 100 mA", ""},
        {"10 kΩ", "10 kΩ"},
        // Odd, and relied on by the keys of saved BOMs:
        {"10 m kabel", "10 MΩ"},
        {"4.7kΩ", "7 kΩ"},
        {"100Ω", ""},
        {"100Ωx", "100 Ω"},
        {"4.7 kohms", ""},
        {"Resistor 10k 0805 1%", "10.0805 kΩ"},
        {"100\u2126x", ""},
        {"4\u212A7", ""},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = parseElectricalValue(text);
        EXPECT_EQ(value ? numberText(value->number) + ' ' + value->unit : QString(), expected) << text;
    }
}

TEST(ElectricalValue, InfersTheFirstCategoryThatFits)
{
    // The unit alone can decide: "0805" names no part, yet with kΩ it gives Motstånd.
    const std::array<QString, 3> cases[] = {
        {"0805", "kΩ", "Motstånd"},
        {"100nF 50V", "nF", "Kondensator"},
        {"LED diode", "", "LED"},
        {"BC547 TO-92", "", ""},
        {"logic gate", "", "IC"},
        {"sealed relay", "", "LED"},
        {"10", "\u03BCF", ""},
        {"10", "\u00B5H", "Spole"},
        {"SÄKRING 2A", "", "Säkring"},
    };
    for (const auto& [text, unit, expected] : cases)
        EXPECT_EQ(inferInventoryCategory(text, unit).value_or(""), expected) << text;
}

// Saved BOMs rely on these keys, so an expected key must not simply be updated to follow a parser
// change.
TEST(Requirement, KeepsTheKeysOfSavedLists)
{
    // A key holds the parsed fields first, then the remaining words in lower case, without the
    // quantity. The first row gives "motstånd 10.0 kω 0805 0.125 1.0" followed by "10 kω motstånd
    // 0805 0.125 w 1". A count of 0 becomes 1, and so does one too large for qint64, whose digits
    // then stay in the key.
    const std::tuple<QString, qint64, QString> cases[] = {
        {"10 x 10 kΩ motstånd 0805 0.125 W ±1%", 10, "motstånd 10.0 kω 0805 0.125 1.0 10 kω motstånd 0805 0.125 w 1"},
        {"20 x 100 nF X7R 0805 50 V", 20, "kondensator 100.0 nf 0805 50.0 x7r 100 nf x7r 0805 50 v"},
        {"2 x BC547 TO-92 MPN: BC547B", 2, "bc547b to-92 bc547 to-92 mpn bc547b"},
        {"5 st 1/4W 4K7 resistor", 5, "motstånd 4.7 kω 0.25 1/4w 4k7 resistor"},
        {"2 pcs 220uF 25V elektrolyt", 2, "kondensator 220.0 uf 25.0 polarized 220uf 25v elektrolyt"},
        {"qty 5;sot 23;bipolär_X", 5, "sot-23 nonpolar sot 23 bipolär x"},
        {"0 x resistor", 1, "motstånd resistor"},
        {"LED röd 5mm x 10", 10, "led led röd 5mm x 10"},
        {"x5 LED röd", 1, "led x5 led röd"},
        {"100nF 0805", 805, "kondensator 100.0 nf 0805 nf 0805"},
        {"100 nF 0805", 100, "kondensator 100.0 nf 0805 nf 0805"},
        {"10 x 100 nF 0805", 10, "kondensator 100.0 nf 0805 100 nf 0805"},
        {"4,7uF 16V", 4, "kondensator 7.0 uf 16.0 7uf 16v"},
        {"99999999999999999999 x", 1, "99999999999999999999 x"},
    };
    for (const auto& [line, quantity, key] : cases) {
        EXPECT_EQ(requirement(line).quantity, quantity) << line;
        EXPECT_EQ(bomRequirementKey(requirement(line)), key);
    }
}

TEST(Requirement, TurnsAPastedListIntoStockRows)
{
    // The header, both comment styles and the blank line are dropped, across mixed line endings,
    // which leaves two rows.
    const JsonList rows = parseSimpleInventoryText(
        "Qty;Value;Part\r\n# kommentar\n\n// not\n Kategori: Motstånd, Värde: 10 kΩ, Totalt: 5\r\n3 x BC547");
    // Stops the test here on a wrong count, since the checks below index both rows.
    ASSERT_EQ(rows.size(), 2);
    // Comparing the encoded text also fixes the field order, the explicit nulls and "10.0". The
    // raw text keeps its leading space but not the carriage return.
    EXPECT_EQ(rows[0].encode(),
        R"({"name":"Motstånd · 10 kΩ","quantity":5,"category":"Motstånd","value_number":10.0,"value_unit":"kΩ",)"
        R"("package":null,"voltage_rating_v":null,"power_rating_w":null,"part_number":null,)"
        R"("tolerance_percent":null,"dielectric":null,"polarity":null,"confidence":null,)"
        R"("raw_text":" Kategori: Motstånd, Värde: 10 kΩ, Totalt: 5"})");
    EXPECT_EQ(rows[1]["name"], "BC547");
}

TEST(InventoryMatcher, ScoresWhatFitsAndLeavesOutWhatContradicts)
{
    const QString capacitors = "20 x 100 nF X7R 0805 50 V";
    // The lot matches "100 nF" only if units are scaled first: 0.1 µF × 1000 = 100 nF.
    const Json capacitor = R"({"category":"Kondensator","value_number":0.1,"value_unit":"µF","package_name":"0805",
        "voltage_rating_v":50,"dielectric":"x7r"})"_json;
    const QString transistors = "2 x BC547 TO-92 MPN: BC547B";
    const Json transistor =
        R"({"name":"BC547B","part_number":"BC547B","category":"Transistor","package":"TO-92"})"_json;
    // The value is a string on purpose: "4700" Ω must still equal 4K7, that is 4.7 kΩ.
    const Json resistor =
        R"({"value_number":"4700","value_unit":"Ω","power_rating_w":0.25,"tolerance_percent":1})"_json;

    // A field absent from the lot may just cost points, as in 69 against 111, but a missing value
    // rules the capacitor out. Ratings are minimums: 63 V serves a 50 V line, 25 V does not.
    // Tolerance works the other way, so a 1% lot serves 5% but not 0.5%. Polarity alone never
    // earns an offer here; it only adds to another match.
    const std::tuple<QString, Json, QString> cases[] = {
        {capacitors, capacitor, "111 strong: kategori värde kapsling spänning dielektrikum"},
        {capacitors, R"({"category":"Kondensator","value_number":100,"value_unit":"nF"})"_json,
            "69 strong: kategori värde"},
        {capacitors, capacitor.with("package", "0603"), ""},
        {capacitors, capacitor.with("voltage_rating_v", 25), ""},
        {capacitors, capacitor.with("category", "Motstånd"), ""},
        {capacitors, capacitor.with("dielectric", "C0G"), ""},
        {capacitors, capacitor.with("value_number", nullptr), ""},
        {transistors, transistor, "158 strong: artikelnummer kapsling text"},
        {transistors, R"({"name":"BC547 transistor","package":"TO-92"})"_json, "32: kapsling text"},
        {transistors, transistor.with("part_number", "BC557"), ""},
        {"1 x bc547b", transistor, "106 strong: artikelnummer text"},
        {"1 x NE555", transistor.with("part_number", "?"), ""},
        {"1 x 1/4W 4K7 5%", resistor, "67 strong: värde effekt tolerans"},
        {"1 x 1/2W 4K7", resistor, ""},
        {"1 x 4K7 0.5%", resistor, ""},
        {"50V", R"({"voltage_rating_v":63})"_json, "12: spänning"},
        {"1 x tantal", R"({"polarity":"Polariserad"})"_json, ""},
        {"1 x tantal 16V", R"({"polarity":"Polariserad","voltage_rating_v":16})"_json, "20: spänning polaritet"},
        {"1 x tantal 16V", R"({"polarity":"Opolariserad","voltage_rating_v":16})"_json, ""},
    };
    for (const auto& [line, lot, expected] : cases)
        EXPECT_EQ(offerOf(line, lot), expected) << line << " against " << lot.encode();
}

TEST(InventoryMatcher, OffersTheBestFirst)
{
    const auto lots = records<StockLot>(R"([{"id":1,"category":"LED"}, {"id":2,"category":"LED","package":"0805"},
        {"id":3,"category":"LED"}])"_json.items());
    const auto matches = InventoryMatcher(lots).matchRequirement(requirement("1 x LED 0805"));
    // Lot 2 leads because its package also fits. Lots 1 and 3 differ only by id, so they must keep
    // their input order. The parentheses around the list stop the macro from splitting it at its
    // commas.
    EXPECT_EQ(mapped(matches, [](const InventoryMatch& match) { return match.row.id(); }), (QList<Id>{2, 1, 3}));
}

} // namespace dizur
