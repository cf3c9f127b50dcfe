/*
 * Times the search and the matching of parts lists over generated stock, with no screen involved.
 * The search is held to fixed limits and also to a ratio against SQLite's LIKE over the same
 * folded texts, which says more than milliseconds do on a slow machine. The rows are made before a
 * query is timed, so their cost is not in the figures.
 */
#include "budget.h"
#include "core/lists.h"
#include "large_stock.h"
#include "models/stock/inventory_matcher.h"
#include "models/stock/stock_search.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace dizur {

namespace {

QList<SearchRow> rowsOf(const LargeStock& stock)
{
    const LocationTree locations(stock.locations);
    const LibrarySearch library(stock.references);
    return mapped(stock.lots, [&](const StockLot& lot) {
        return lotSearchRow(lot, locations, {}, library.technical(lot, StockSection::Components, LargeStock::owner));
    });
}

// Gives the slowest of ten queries, each taken as the median of 15 runs.
double slowestQuery(const QList<SearchRow>& rows)
{
    double slowest = 0;
    for (const char* text :
        {"s", "sortiment 19", " stå", "finns inte", "4,7 kΩ", "4.7", "4,", "50 V 0805 smd", "500 mA"})
        slowest = std::max(slowest, millisecondsOf([&] { findHits(rows, {.text = text}); }, 15));
    return std::max(slowest, millisecondsOf([&] { findHits(rows, {.electricValue = "100 nF"}); }, 15));
}

double likeQuery(const QList<SearchRow>& rows)
{
    SQLite::Database database(":memory:", SQLite::OPEN_READWRITE);
    database.exec("CREATE TABLE lots (text TEXT)");
    SQLite::Statement insert(database, "INSERT INTO lots VALUES (?)");
    for (const SearchRow& row : rows) {
        insert.bind(1, row.primary.folded + " | " + row.technical.folded);
        insert.exec();
        // A statement that has been stepped must be reset before new values can be bound to it.
        insert.reset();
    }
    // The pattern begins with a wildcard, so SQLite has to look through the text of each row.
    return millisecondsOf([&] { database.execAndGet("SELECT count(*) FROM lots WHERE text LIKE '%finns inte%'"); }, 15);
}

} // namespace

TEST(StockRulesBench, SearchesALargeStock)
{
    const QList<SearchRow> rows = rowsOf(LargeStock(20'000));
    const double ours = slowestQuery(rows);
    budget("The slowest query over 20,000 lots", ours, 8);
    budget("The same, against SQLite's LIKE", ours / likeQuery(rows), 3, "times");
    // Five times as many lots get six times the limit, 48 ms.
    budget("The slowest query over 100,000 lots", slowestQuery(rowsOf(LargeStock(100'000))), 6 * 8);
}

TEST(StockRulesBench, ScoresALongList)
{
    const LargeStock stock(20'000);
    // Five lines repeated 100 times make the 500 requirements.
    const auto list = parseBomText(QString("10 x 4K7 motstånd 1%\n20 x 100 nF 50 V 0805\n2 x BC547 TO-92 MPN: XQ21B\n"
                                           "3 x XQ700B sortiment lågbrus\n1 x transistor SOT-23\n")
            .repeated(100));
    const auto scoreAll = [&] {
        // The matcher is made inside the timed work, so whatever it prepares from the lots counts
        // too.
        const InventoryMatcher matcher(stock.lots);
        for (const BomRequirement& requirement : list)
            matcher.matchRequirement(requirement);
    };
    budget("Scoring 500 requirements against 20,000 lots", millisecondsOf(scoreAll), 1000);
}

} // namespace dizur
