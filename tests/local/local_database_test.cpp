/*
 * Winds a freshly made local database back to an older layout, plants a lot as that layout held
 * it, restarts the sandbox and checks that the reopened file has today's columns and still its
 * rows. Winding back and planting use plain SQL on localDatabase(), while most of the reading goes
 * through LocalStore. The order counts: projects and consumables are stored before the tables are
 * taken away, old lots afterwards, and the upgrade is looked at only after the restart.
 */
#include "core/database.h"
#include "core/lists.h"
#include "services/local/local_database.h"
#include "services/local/local_store.h"
#include "support/sandbox.h"

namespace dizur {
namespace {

/// Every column of every table with its type, constraint and default, whatever the order.
Json shapeOf(Database& db)
{
    // SQLite makes sqlite_sequence itself, so it is left out. Sorting by name hides that ALTER
    // TABLE puts added columns last.
    return db.query(R"(SELECT t.name AS tbl, c.name, c.type, c."notnull", c.dflt_value, c.pk
        FROM sqlite_master t, pragma_table_info(t.name) c WHERE t.name <> 'sqlite_sequence' ORDER BY 1, 2)");
}

/// Takes away what the versions after `version` added.
void turnBackTo(Database& db, int version)
{
    // The newest step comes first: this column can be dropped only while consumables exists, which
    // the next block ends.
    if (version < 5)
        db.executeScript("ALTER TABLE consumables DROP COLUMN stock_alert_enabled");
    if (version < 4) {
        for (const char* table : {"tools", "consumables", "repair_customers", "repair_orders", "repair_events"})
            db.executeScript(u"DROP TABLE "_s + table);
    }
    if (version < 3)
        db.executeScript("DROP TABLE locations; ALTER TABLE inventory DROP COLUMN location_id");
    if (version < 2) {
        for (const char* column :
            {"subtype", "mounting_type", "value_number", "value_unit", "tolerance_percent", "voltage_rating_v",
                "power_rating_w", "dielectric", "polarity", "pin_count", "pitch_mm", "gender", "notes"})
            db.executeScript(u"ALTER TABLE inventory DROP COLUMN "_s + column);
    }
    db.executeScript("PRAGMA user_version = " + intText(version));
}

void addOldLot(const QString& name, const Json& location)
{
    localDatabase().insert(
        "inventory", Json::object({{"name", name}, {"quantity", 7}, {"location", location}, {"created_at", "2020"}}));
}

TEST(LocalDatabase, AFileOfEveryOtherVersionGetsTheCurrentShapeAndKeepsItsRows)
{
    // 5 is the current version and so left out; 6 is a higher number than the program's own and is
    // expected to come down to 5.
    for (const int version : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE(version);
        Sandbox sandbox;
        const Json current = shapeOf(localDatabase());
        // Keeps the comparison below from holding between two empty lists. A column added to the
        // layout changes this number.
        ASSERT_EQ(current.size(), 97);
        await(LocalStore().createProject({"Radio", "repair"}));
        await(LocalStore().createConsumable({.name = "Lod", .unit = "m"}));
        turnBackTo(localDatabase(), version);
        addOldLot("BC547", "Hylla A");
        sandbox.restart();

        EXPECT_EQ(shapeOf(localDatabase()), current);
        EXPECT_EQ(localDatabase().queryValue("PRAGMA user_version"), 5);
        const StockLot lot = await(LocalStore().listInventory()).value(0);
        EXPECT_EQ(lot.quantity(), 7);
        EXPECT_EQ(lot.location(), "Hylla A");
        // Versions 1 and 2 have no location_id, so the upgrade makes a place of the text. From 3
        // on the column is there and the planted lot's null stays.
        EXPECT_EQ(lot.locationId().has_value(), version < 3);
        EXPECT_EQ(await(LocalStore().listProjects()).value(0).title(), "Radio");
        EXPECT_EQ(await(LocalStore().listConsumables()).size(), version < 4 ? 0 : 1);
    }
}

TEST(LocalDatabase, OldLocationTextsBecomeATree)
{
    Sandbox sandbox;
    turnBackTo(localDatabase(), 1);
    // A version 1 file that already has two later columns: the upgrade has to cope with finding
    // them.
    localDatabase().executeScript(
        "ALTER TABLE inventory ADD COLUMN gender TEXT; ALTER TABLE inventory ADD COLUMN location_id INTEGER");
    addOldLot("a", " Hylla A / / Låda 3 ");
    addOldLot("b", "Hylla A/Låda 3");
    addOldLot("c", "hylla a");
    addOldLot("d", " / ");
    addOldLot("e", nullptr);
    addOldLot("f", "Redan placerad");
    localDatabase().execute("UPDATE inventory SET location_id = 77 WHERE name = 'f'");
    sandbox.restart();

    EXPECT_EQ(mapped(await(LocalStore().listLocations()), &Location::path),
        (QStringList{"Hylla A", "hylla a", "Hylla A / Låda 3"}));
    const QList<StockLot> lots = await(LocalStore().listInventory());
    // Blanks and empty parts fall away, so a and b share place 2 below place 1, "Hylla A". Case
    // counts, so c gets place 3. A lone separator (d) or null (e) gives no place, and f keeps the
    // 77 it had.
    EXPECT_EQ(Json::arrayOf(mapped(lots, &StockLot::locationId)), "[2, 2, 3, null, null, 77]"_json);
    EXPECT_EQ(lots.last().location(), "Redan placerad");
}

} // namespace
} // namespace dizur
