/*
 * Checks the catalog that groups lots into components, the search built over it, and the tree of
 * places. A catalog is made from its sources and shared by pointer; withQuantityOf gives a new
 * catalog for a changed quantity, and LotSearch::withLotOf then gives a search that follows it. A
 * reload instead builds a new search from a new catalog and the previous search. Narrowing a
 * filter may look among earlier hits alone, but only where StockQuery says that the narrower
 * filter finds nothing outside them.
 */
#include "core/lists.h"
#include "models/stock/lot_search.h"
#include "support/testing.h"

namespace dizur {

namespace {

QList<StockLot> lots(const char* json)
{
    return records<StockLot>(Json::parse(json).items());
}

TEST(StockCatalog, GroupsLotsIntoComponents)
{
    // Lots 3 and 8 belong to one component and lot 4 to another, while the last two have no
    // component_id and stand for themselves. The last has no id either.
    const StockCatalog catalog({lots(R"([
        {"id": 3, "component_id": 1, "quantity": 5, "component_total_quantity": 0, "category": "IC"},
        {"id": 8, "component_id": 1, "quantity": 0, "component_total_quantity": 0, "category": "ic"},
        {"id": 4, "component_id": 2, "quantity": 0, "component_total_quantity": 3, "location_id": 1},
        {"id": 1, "quantity": -2, "location_id": 1},
        {"name": "Utan id", "location_id": 1}])"),
        {}});
    // Component 1 gives 0, as its stated total goes before lot 3's own 5, and component 2 gives 3.
    // The lot at -2 takes nothing away.
    EXPECT_EQ(catalog.totalPieces(), 3);
    EXPECT_EQ(catalog.componentCount(), 4);
    // IC and ic differ in case and remain two choices.
    EXPECT_EQ(catalog.filterOptions().categories.size(), 2);
    // Highest id first, with one lot for each component: component 1 is shown by lot 8, so lot 3
    // does not appear beside it.
    EXPECT_EQ(catalog.recentComponents().first(3), (LotKeys{8, 4, 1}));
    // Here lots are listed rather than components, so both lots of component 1 are present.
    EXPECT_EQ(catalog.unplaced(), (LotKeys{3, 8}));
    // The two are component 1, shown by lot 3, and the lot without a quantity; the lot at -2 is
    // not in this list. The size is asserted first because first() and last() need a list that is
    // not empty.
    ASSERT_EQ(catalog.outOfStock().size(), 2);
    EXPECT_EQ(catalog.outOfStock().first(), 3);
    // A lot without an id still has a key by which the catalog finds it.
    EXPECT_EQ(catalog.lot(catalog.outOfStock().last()).name(), "Utan id");
}

TEST(StockCatalog, TakesANewQuantityAloneWithoutGroupingAgain)
{
    const auto catalog = std::make_shared<StockCatalog>(StockSources{lots(R"([
        {"id": 1, "name": "Relä", "quantity": 0}, {"id": 2, "name": "Säkring", "quantity": 3, "location_id": 1},
        {"id": 3, "name": "Diod", "component_id": 9, "quantity": 2}])")});
    // Takes the lot from the first catalog and replaces one member in a copy of its JSON, so the
    // catalog itself is untouched.
    const auto changed = [&](LotKey key, const char* member, Json value) {
        return StockLot(catalog->lot(key).json().with(member, std::move(value)));
    };
    const LotSearch search(catalog, {});
    ASSERT_EQ(search.find({.stock = LevelFilter::Out}), LotKeys{1});

    // The result is a catalog of its own: it counts 5 + 4 = 9 pieces while the first still counts
    // 5.
    const auto restocked = catalog->withQuantityOf(changed(1, "quantity", 4));
    ASSERT_TRUE(restocked);
    EXPECT_EQ(restocked->lot(1).quantity(), 4);
    EXPECT_EQ(restocked->totalPieces(), 9);
    EXPECT_TRUE(restocked->outOfStock().isEmpty());
    EXPECT_EQ(catalog->totalPieces(), 5);
    const auto searchAfter = search.withLotOf(restocked, 1);
    EXPECT_TRUE(searchAfter->find({.stock = LevelFilter::Out}).isEmpty());
    // refind takes earlier hits, a filter and the keys of changed lots. Lot 1 now has 4 pieces, so
    // it joins the In hits, at its place in the order, and below it leaves the Out hits.
    EXPECT_EQ(searchAfter->refind({2, 3}, {.stock = LevelFilter::In}, {1}), (LotKeys{1, 2, 3}));
    EXPECT_TRUE(searchAfter->refind({1}, {.stock = LevelFilter::Out}, {1}).isEmpty());
    EXPECT_EQ(restocked->withQuantityOf(changed(2, "quantity", 0))->outOfStock(), LotKeys{2});

    // No catalog comes back when something other than the quantity differs, when the lot has a
    // component_id, or when the id is unknown. The stock must then be grouped again from its
    // sources.
    EXPECT_FALSE(catalog->withQuantityOf(changed(2, "name", "Smältsäkring")));
    EXPECT_FALSE(catalog->withQuantityOf(changed(3, "quantity", 1)));
    EXPECT_FALSE(catalog->withQuantityOf(changed(1, "id", 99)));
}

TEST(StockCatalog, OffersEachFilterChoiceOnceInCodeUnitOrder)
{
    // Code unit order puts R (0x52) before d (0x64) and Ö (0xD6) last, which is not how a reader
    // would sort them. Lots and places without a text add no choice.
    const StockCatalog catalog({lots(R"([{"category": "diod"}, {"category": "Övrigt"}, {"category": "Relä"}, {}])"),
        records<Location>(R"([{"path": "bänk"}, {"name": "Skåp"}, {"path": "Skåp"}, {}])"_json.items())});
    EXPECT_EQ(catalog.filterOptions().categories, (QStringList{"Relä", "diod", "Övrigt"}));
    // A place without a path is offered by its name, so the name Skåp and the path Skåp become one
    // choice.
    EXPECT_EQ(catalog.filterOptions().locations, (QStringList{"Skåp", "bänk"}));
}

TEST(LotSearch, AReloadSearchesWhatHasChangedInALotOrAroundIt)
{
    StockSources sources{lots(R"([{"id": 1, "name": "Diod", "location_id": 1}, {"id": 2, "name": "Relä"}])"),
        {Location(R"({"id": 1, "path": "Skåp"})"_json)}};
    LotSearch search(std::make_shared<StockCatalog>(sources), {});
    // The sources are captured by reference, so a change made to them below shows at the next
    // call. Each new search is built from the one before, which lets wrongly kept texts come to
    // light.
    const auto findsAfterReload = [&](const StockFilter& filter) {
        search = LotSearch(std::make_shared<StockCatalog>(sources), search);
        return search.find(filter);
    };

    // Lot 2 gets a new name and the two lots trade places, so whatever is kept for lot 1 must
    // follow the lot and not its position.
    sources.lots = {lots(R"([{"id": 2, "name": "Spole"}])").first(), sources.lots.first()};
    EXPECT_EQ(findsAfterReload({.text = "spole"}), LotKeys{2});
    EXPECT_EQ(findsAfterReload({.text = "diod"}), LotKeys{1});
    // The lots are unchanged from here on; first a place's path and then an AI value changes what
    // they can be found by.
    sources.locations = {Location(R"({"id": 1, "path": "Hylla"})"_json)};
    EXPECT_EQ(findsAfterReload({.location = "Hylla"}), LotKeys{1});
    sources.aiValues = {AiValue(R"({"lot_id": 2, "display_number": 10, "display_unit": "nF"})"_json)};
    EXPECT_EQ(findsAfterReload({.text = "10 nF"}), LotKeys{2});
}

TEST(LotSearch, FindsAmongTheHitsOfAWiderFilterWhatItFindsAmongAll)
{
    const auto catalog = std::make_shared<StockCatalog>(StockSources{lots(R"([
        {"id": 1, "name": "Motstånd ur sortiment 1234", "quantity": 3},
        {"id": 2, "name": "Motstånd ur sortiment 12", "quantity": 0},
        {"id": 3, "name": "sortimentsortiment 1", "package": "0805"},
        {"id": 4, "name": "Kondensator 4,7 µF ur sortiment 41"},
        {"id": 5, "name": "Åtta tecken: åäöÅÄÖ"},
        {"id": 6, "name": "Diod", "voltage_rating_v": 50.0, "quantity": 1}])"),
        {}});
    const LotSearch search(catalog, {});
    // Each pair is a wider filter and a narrower one; `narrows` is whether the narrower is known to find less.
    const std::tuple<StockFilter, StockFilter, bool> pairs[] = {
        {{.text = "sortiment "}, {.text = "sortiment 1"}, true},
        {{.text = "sortiment 1"}, {.text = "sortiment 12"}, true},
        {{.text = "sortiment 12"}, {.text = "sortiment 1234"}, true},
        {{.text = "ortimentso"}, {.text = "sortimentsortiment"}, true},
        {{}, {.text = "motstånd"}, true},
        {{.text = "åäö"}, {.text = "tecken: åäöå"}, true},
        {{.text = "motstånd", .stock = LevelFilter::In}, {.text = "motstånd ur", .stock = LevelFilter::In}, true},
        {{.text = "sortiment 12"}, {.text = "sortiment 1"}, false},
        {{.text = "motstånd"}, {.text = "motstånd", .stock = LevelFilter::Out}, false},
        {{.text = "4"}, {.text = "4,"}, false},
        {{.text = "4,7"}, {.text = "4,7 µF"}, false},
        {{.text = "sortiment"}, {.text = "sortiment 12 V"}, false},
    };
    // A longer text narrows a shorter one that it contains, unless it reads as a number or value.
    // 4,7 µF also finds 4700 nF by amount, where the digits 4,7 do not stand, so looking among the
    // hits of 4,7 could miss a lot.
    for (const auto& [wider, narrower, narrows] : pairs) {
        EXPECT_EQ(StockQuery(narrower).findsOnlyWhat(StockQuery(wider)), narrows)
            << wider.text << " → " << narrower.text;
        if (narrows)
            EXPECT_EQ(search.findAmong(narrower, search.find(wider)), search.find(narrower)) << narrower.text;
    }
    // A text alone is looked for in all rows at once, which must find what a look at each row finds. Some of these
    // could be stepped over by a scan that skips, and some stand across two texts or two rows.
    const std::pair<QString, LotKeys> texts[] = {
        {"sortiment 1234", {1}},
        {"sortimentsortiment", {3}},
        {"ur sortiment 1", {1, 2}},
        {"motstånd ur sortiment 1234", {1}},
        {"tecken: åäöåäö", {5}},
        {"50 v", {6}},
        {"diod 50", {}},
        {"1234 motstånd", {}},
        {"sortiment 12345", {}},
        {"å", {1, 2, 5}},
    };
    // diod 50 would run from a name into a rating, and 1234 motstånd from lot 1 into lot 2, so
    // neither may be found. The repeated åäö does find ÅÄÖ, as case is ignored beyond ASCII too.
    for (const auto& [text, expected] : texts) {
        EXPECT_EQ(search.find({.text = text}), expected) << text;
        EXPECT_EQ(search.findAmong({.text = text}, catalog->keys()), expected) << text;
    }
    // Only the quantity goes from 1 to 9, so the text made from the lot's rating must still be
    // found in the new search.
    const auto restocked =
        search.withLotOf(catalog->withQuantityOf(StockLot(catalog->lot(6).json().with("quantity", 9))), 6);
    EXPECT_EQ(restocked->find({.text = "50 v"}), LotKeys{6});
}

TEST(LocationTree, SortsByNameAndSurvivesDamagedLinks)
{
    // Place 6 names a parent that is not there, and 7 and 8 name each other. No path from a top
    // place leads to them, so the outline leaves them out.
    const LocationTree tree(records<Location>(R"([
        {"id": 1, "name": "Ö-skåp"}, {"id": 2, "name": "bänk"}, {"id": 3, "name": "Ask"},
        {"id": 4, "name": "Låda", "parent_id": 2}, {"id": 5, "name": "Fack", "parent_id": 4},
        {"id": 6, "name": "Vilse", "parent_id": 99},
        {"id": 7, "name": "Ring", "parent_id": 8}, {"id": 8, "name": "Ring", "parent_id": 7}])"_json.items()));
    const auto outline = [&](const QSet<Id>& collapsed) {
        const auto line = [](const auto& branch) { return QString(branch.depth, u'>') + branch.location.name(); };
        return mapped(tree.outline(collapsed), line).join(u' ');
    };
    // Case does not decide the order here, unlike among the filter choices: bänk stands between
    // Ask and Ö-skåp. Each > is one level of depth.
    EXPECT_EQ(outline({}), "Ask bänk >Låda >>Fack Ö-skåp");
    EXPECT_EQ(outline({2}), "Ask bänk Ö-skåp");
    // The place itself is part of the set.
    EXPECT_EQ(tree.descendantIds(2), (QSet<Id>{2, 4, 5}));
    // Following the ring from 7 must end when it comes back to 7, with each place counted once.
    EXPECT_EQ(tree.descendantIds(7), (QSet<Id>{7, 8}));
}

} // namespace

} // namespace dizur
