/*
 * Checks how typed text finds stock: by electrical amount, by number, by word, and through the
 * filter that combines these with category, place, picture and level. The tests widen step by
 * step. The value matcher compares two strings, LibrarySearch first joins a lot's ratings and its
 * library reference into one technical line and then searches it, and findHits runs a whole
 * StockFilter over rows built from lots, places and AI values. Expected hits are positions in the
 * row list, not lot ids.
 */
#include "core/lists.h"
#include "models/stock/stock_search.h"
#include "support/testing.h"

namespace dizur {

namespace {

constexpr Id owner = 7;

// Agrees with specification() below in id, component_id, name and part number, so the reference
// counts as current until a test changes one of these on its copy.
Json ratedLot()
{
    return R"({"id":42,"component_id":3,"name":"Motstånd","part_number":"R1","voltage_rating_v":50.0,
        "power_rating_w":0.25,"tolerance_percent":1.0,"pin_count":2,"package":"0805","mounting_type":"SMD",
        "gender":""})"_json;
}

Json specification()
{
    return R"({"section":"components","item_id":42,"kind":"specification","identity_changed":false,
        "identity":{"owner_id":7,"section":"components","item_id":42,"component_id":3,"source_name":"Motstånd",
                    "source_part_number":"R1"},
        "reference":{"label":"Ström","value":1.5,"unit":"A","evidence":{"match":"exact"}}})"_json;
}

} // namespace

TEST(SearchValueMatcher, UnderstandsValuesNumbersAndText)
{
    // Each case is query, text and expected outcome. A value with a unit is compared by amount:
    // 4,7 kΩ finds 4700 Ω, and 100 nF finds 0,1 µF with either micro sign, U+00B5 or U+03BC. The
    // unit must be of the same kind, so 1 Ω does not find 1000000 µF although both come to 1 in
    // their base unit. A capital K is not converted: 10 KΩ finds 10 kΩ but not 10000 Ω. A trailing
    // separator asks for decimals, so 4, finds 4,7 but 4. finds neither 47 nor 4.
    const std::tuple<QString, QString, bool> cases[] = {
        {" ", "", true},
        {"a", "", false},
        {"4,7 kΩ", "Motstånd 4700 Ω 0,25 W", true},
        {"100nF", "0,1 \u00B5F X7R", true},
        {"0,1 \u03BCF", "100 nF", true},
        {"100 nF", "100 nH", false},
        {"10 kΩ", "1 nF 10000\u00A0Ω", true},
        {"10 kΩ", "10kΩ5", false},
        {"1 Ω", "1000000 \u00B5F", false},
        {"0 Ω", "0 Ω", false},
        {"4,7 kΩ", "4k7", false},
        {"5 Ω", "1.2.5 Ω", false},
        {"10 KΩ", "10 kΩ", true},
        {"10 KΩ", "10000 Ω", false},
        {"4,", "C12 4,7 µF", true},
        {"4.", "47 µF", false},
        {"4.", "4", false},
        {"4.", "14.7 4. 4.7.1", false},
        {"4.7", "4,70 uF", true},
        {"10 \u00B5F", "Elektrolyt 10 uF 25 V", true},
        {"10 uF", "10000 nF", true},
        {"10 uF", "10 uFx 10 UF", false},
        {"4,7", "14,7 V", false},
        {"0.1", "0.10000001", false},
        {"4.0", "x4", true},
        {"47", "R470", true},
        {"2,2k", "2.2kΩ", true},
        {"1,5 mm", "1.5 mm", true},
        {"LÅDA", "Skåp / låda", true},
    };
    for (const auto& [query, text, expected] : cases)
        EXPECT_EQ(SearchValueMatcher::matches(query, text), expected) << query << " in " << text;
}

TEST(LibrarySearch, MatchesRatingsExactlyAndOtherWordsAnywhere)
{
    const QString technical =
        LibrarySearch({LibraryReference(specification())}).technical(ratedLot(), StockSection::Components, owner);
    // An assertion that stops the test, since the cases below search this very string. Whole
    // ratings lose their decimals, 50.0 becoming 50, and the empty gender still takes its place
    // between two separators.
    ASSERT_EQ(technical, "50 V | 0.25 W | 1 % | 2 ben | 0805 | SMD |  | Ström 1.5 A");

    // Ratings are matched as written, apart from spacing, case and comma or point: 0,25 W is found
    // but 250 mW is not, and 5V is not found inside 50 V. Words beside a rating may stand in any
    // order, as in SMD 0805 50 V. Without a rating the query must stand there as a whole, so 0805
    // SMD fails against 0805 | SMD.
    const std::pair<QString, bool> cases[] = {
        {"50V 0805", true},
        {"5V", false},
        {"0,25 W", true},
        {"250 mW", false},
        {"1,5A motstånd", true},
        {"SMD 0805 50 V", true},
        {"0805 SMD", false},
        {"50 v", true},
        {"THT 50 V", false},
        {"2 ben 1%", true},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(LibrarySearch::matches(query, "Motstånd", technical), expected) << query;

    // None of these is 5 V by itself: two are the ends of 15 and 2,5, one has the minus sign
    // U+2212, one has another unit, and the last is followed by a point.
    EXPECT_FALSE(LibrarySearch::matches("5 V", "15 V 2,5 V \u22125 V 5 VA 5 V.", "SMD"));
    // With an empty technical line the same query is found inside 15 V.
    EXPECT_TRUE(LibrarySearch::matches("5 V", "15 V", ""));
}

TEST(LibrarySearch, TrustsAReferenceOnlyWhileTheItemIsUnchanged)
{
    const auto components = StockSection::Components;
    const LibrarySearch library({LibraryReference(specification())});
    // An entry needs the same owner, section and item; with another owner, none, or another
    // section there is no entry at all.
    EXPECT_FALSE(library.entries(ratedLot(), components, owner).at(0).identityChanged());
    EXPECT_TRUE(library.entries(ratedLot(), components, owner + 1).isEmpty());
    EXPECT_TRUE(library.entries(ratedLot(), components, std::nullopt).isEmpty());
    EXPECT_TRUE(library.entries(ratedLot(), StockSection::Tools, owner).isEmpty());

    // A lot that differs in one identifying field keeps its entry, now marked as changed, but the
    // reference's value must drop out of the technical line.
    for (const char* key : {"name", "part_number", "component_id"}) {
        const Json changed = ratedLot().with(key, "annan");
        EXPECT_TRUE(library.entries(changed, components, owner).at(0).identityChanged()) << key;
        EXPECT_FALSE(library.technical(changed, components, owner).contains("Ström")) << key;
    }
    // A null mark does not count as false, so this reference is not current although its identity
    // fits the lot.
    const LibraryReference unmarked(specification().with("identity_changed", nullptr));
    EXPECT_FALSE(LibrarySearch::current(unmarked, ratedLot(), components, owner));
}

TEST(StockSearch, CombinesSelectorsValuesAndText)
{
    const auto lots = records<StockLot>(R"([
        {"id":1,"name":"R","category":"Motstånd","value_number":4700,"value_unit":"Ω","quantity":2,"location_id":5,
         "package_name":"0805","thumbnail_image_id":9},
        {"id":2,"name":"Okänd","category":"Motstånd","quantity":3,"location_id":6,"location":"Gammal låda"},
        {"id":3,"name":"C","category":"Kondensator","subtype":"Keramisk","mounting_type":"SMD","quantity":-1}])"_json
            .items());
    // Lot 2 is met although its id is written 2.0, and gets its value from here alone. The
    // dismissed value of lot 3 must not count, so 100 nF finds nothing.
    const AiValues aiValues(records<AiValue>(R"([
        {"lot_id":2.0,"kind":"resistance","value_si":"4700","display_number":"4k7"},
        {"lot_id":3,"kind":"capacitance","value_si":1e-7,"status":"dismissed"}])"_json.items()));
    // Place 5 is the one place known here. Lot 2 lies in the unknown place 6 and is found by its
    // own location text instead.
    const LocationTree places({Location(R"({"id":5,"path":"Skåp / Låda"})"_json)});
    auto rows = mapped(lots, [&](const auto& lot) { return lotSearchRow(lot, places, aiValues.active(lot.id()), {}); });
    // Row 3 has a text and no lot data. The cases find it under In, Low and Out alike, but under
    // no category and no value origin.
    rows.append({.primary = SearchText("Projekt 4700 Ω")});

    const std::pair<StockFilter, QList<qsizetype>> cases[] = {
        {{}, {0, 1, 2, 3}},
        {{.text = " 4,7 kΩ "}, {0, 3}},
        {{.text = "4K7"}, {1}},
        {{.electricValue = "4,7 kΩ"}, {0, 1}},
        {{.electricValue = "100 nF"}, {}},
        {{.category = "Motstånd", .package = "0805"}, {0}},
        {{.location = "Skåp / Låda"}, {0}},
        {{.location = "Gammal låda"}, {1}},
        {{.type = "Keramisk", .mount = "SMD"}, {2}},
        {{.image = ImageFilter::With}, {0}},
        {{.image = ImageFilter::Without, .stock = LevelFilter::In}, {1, 3}},
        {{.stock = LevelFilter::Low}, {0, 3}},
        {{.stock = LevelFilter::Out}, {2, 3}},
        {{.valueOrigin = ValueOrigin::Registered}, {0}},
        {{.valueOrigin = ValueOrigin::Ai}, {1}},
        {{.valueOrigin = ValueOrigin::Missing}, {2}},
        {{.text = "motstånd"}, {0, 1}},
        {{.text = "ånd 47"}, {}},
        {{.text = "projekt 4700"}, {3}},
    };
    // Built once from the rows and handed in beside them; findHits must give the same hits with
    // and without it.
    const JoinedSearchTexts joined = joinedTexts(rows);
    for (const auto& entry : cases) {
        // The loop variable refers into the array, so the difference of addresses is the case's
        // index. A copy would not give that.
        EXPECT_EQ(findHits(rows, entry.first), entry.second) << "case " << &entry - cases;
        EXPECT_EQ(findHits(rows, joined, entry.first), entry.second) << "case " << &entry - cases;
    }
    // A long list is searched in parts at once; each copy of the rows finds what the rows alone do, in order.
    QList<SearchRow> longRows;
    // With 4 rows this is 61111 / 4 + 1 = 15278 copies, 61112 rows in all.
    const qsizetype copies = 61'111 / rows.size() + 1;
    for (qsizetype copy = 0; copy < copies; ++copy)
        longRows += rows;
    const JoinedSearchTexts longJoined = joinedTexts(longRows);
    for (const auto& [filter, hits] : cases) {
        QList<qsizetype> expected;
        // Hit h in copy c stands at c * 4 + h, so the single hit 1 for 4K7 is expected at 1, 5, 9
        // and so on, in rising order.
        for (qsizetype copy = 0; copy < copies; ++copy)
            expected += mapped(hits, [&](qsizetype hit) { return copy * rows.size() + hit; });
        EXPECT_EQ(findHits(longRows, filter), expected) << filter.text.toStdString();
        EXPECT_EQ(findHits(longRows, longJoined, filter), expected) << filter.text.toStdString();
    }
    // Two rows share Motstånd, which is offered once, and the row without a category adds no empty
    // choice.
    EXPECT_EQ(FilterOptions::of(rows).categories, (QStringList{"Kondensator", "Motstånd"}));
}

} // namespace dizur
