/*
 * Budgets the listing of a local stock as a multiple of a plain SQLite read of the same table. The
 * sandbox must come first and the stock must be committed before the second connection reads the
 * file.
 */
#include "budget.h"
#include "core/database.h"
#include "services/local/local_database.h"
#include "services/local/local_store.h"
#include "support/sandbox.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace dizur {
namespace {

constexpr int lotCount = 20'000;

/// Gives the lowest places of a tree in which each place has three below it.
JsonList growTree(int depth)
{
    // The recursion ends in a list of one default value, the parent of the three top places. Depth
    // 2 then gives 9 places and depth 6 gives 3^6 = 729, all of which are returned; the levels
    // above them are only stored.
    const JsonList parents = depth == 1 ? JsonList(1) : growTree(depth - 1);
    JsonList level;
    for (const Json& parent : parents) {
        for (const char* name : {"Fack 1", "Fack 2", "Fack 3"})
            level.append(localDatabase().insert(
                "locations", Json::object({{"parent_id", parent}, {"name", name}, {"created_at", "2025"}})));
    }
    return level;
}

void fillStock()
{
    // Covers the places as well as the lots, so nothing is kept unless the commit at the end is
    // reached.
    Database::Transaction transaction(localDatabase());
    const JsonList places = growTree(6);
    for (int lot = 0; lot < lotCount; ++lot) {
        // As 7919 shares no factor with 20,000, each number comes once in the names but out of
        // order: lots 1, 2 and 3 get 7919, 15838 and 3757.
        localDatabase().insert("inventory",
            Json::object(
                {{"name", "Motstånd " + intText(lot * 7919 % lotCount)}, {"part_number", "RC0805-" + intText(lot)},
                    {"category", "Motstånd"}, {"manufacturer", "Komponentbolaget"}, {"package_name", "0805"},
                    {"mounting_type", "SMD"}, {"value_number", lot * 0.1}, {"value_unit", "kΩ"},
                    {"tolerance_percent", 1.0}, {"notes", "Från en rulle i källaren"}, {"quantity", lot % 90},
                    {"location_id", places[lot % places.size()]}, {"created_at", nowLocal().iso()}}));
    }
    transaction.commit();
}

TEST(LocalStoreBench, ListingTheStock)
{
    const Sandbox sandbox;
    fillStock();
    SQLite::Database file(applicationSupportPath("dizur_local.db").toStdString());
    const auto readEveryColumn = [&] {
        SQLite::Statement select(file, "SELECT * FROM inventory");
        while (select.executeStep()) {
            for (int column = 0; column < select.getColumnCount(); ++column)
                select.getColumn(column).getText();
        }
    };
    const auto list = [] { EXPECT_EQ(await(LocalStore().listInventory()).size(), lotCount); };
    budget("Listing 20,000 local lots in a tree of depth 6, against a plain read", ratioOf(list, readEveryColumn, 11),
        3, "times");
}

} // namespace
} // namespace dizur
