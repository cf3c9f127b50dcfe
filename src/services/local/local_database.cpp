/*
 * Defines the tables of the local database and the steps that bring an older file up to the
 * current version. A new file is created with the full set of tables, while an older one passes
 * through the upgrade steps that its version lacks. Both routes use the same table constants, so a
 * new column must be put in the constant for new files and also in an upgrade step for existing
 * ones. The name indexes are a separate, optional last part.
 */
#include "services/local/local_database.h"

#include "core/database.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/folders.h"

namespace dizur {
namespace {

// The columns are placed right after the comma that follows the id, and a closing parenthesis
// comes after them. The text must therefore not be empty or end with a comma.
struct Table {
    const char* name;
    const char* columns; ///< all but the id
};

// A null parent_id marks a place at the top level. No foreign keys are declared, so the database
// itself does not stop a parent from being deleted while others still point to it.
constexpr Table locations{"locations", R"(
    parent_id INTEGER,
    name TEXT NOT NULL,
    kind TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL)"};

// A lot's place is its location_id. The location text is the older form, still shown for a lot
// that has no place in the tree.
constexpr Table inventory{"inventory", R"(
    name TEXT NOT NULL,
    part_number TEXT,
    category TEXT,
    subtype TEXT,
    manufacturer TEXT,
    package_name TEXT,
    mounting_type TEXT,
    value_number REAL,
    value_unit TEXT,
    tolerance_percent REAL,
    voltage_rating_v REAL,
    power_rating_w REAL,
    dielectric TEXT,
    polarity TEXT,
    pin_count INTEGER,
    pitch_mm REAL,
    gender TEXT,
    notes TEXT,
    datasheet_url TEXT,
    purchase_url TEXT,
    quantity INTEGER NOT NULL DEFAULT 1,
    location_id INTEGER,
    location TEXT,
    estimated_new_price REAL,
    image_path TEXT,
    created_at TEXT NOT NULL)"};

constexpr Table projects{"projects", R"(
    title TEXT NOT NULL,
    project_type TEXT NOT NULL DEFAULT 'repair',
    status TEXT NOT NULL DEFAULT 'active',
    notes TEXT,
    created_at TEXT NOT NULL)"};

constexpr Table projectImages{"project_images", R"(
    project_id INTEGER NOT NULL,
    path TEXT NOT NULL,
    caption TEXT,
    created_at TEXT NOT NULL)"};

constexpr Table tools{"tools", R"(
    name TEXT NOT NULL,
    category TEXT,
    manufacturer TEXT,
    model TEXT,
    quantity INTEGER NOT NULL DEFAULT 1,
    location_id INTEGER,
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL)"};

// Quantities are REAL here, unlike those of lots and tools, so that fractions of a unit can be
// stored.
constexpr Table consumables{"consumables", R"(
    name TEXT NOT NULL,
    category TEXT,
    quantity REAL NOT NULL DEFAULT 0,
    unit TEXT NOT NULL DEFAULT 'st',
    reorder_level REAL NOT NULL DEFAULT 0,
    stock_alert_enabled INTEGER NOT NULL DEFAULT 0,
    location_id INTEGER,
    notes TEXT,
    purchase_url TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL)"};

// The three repair tables belong to the file's format, though nothing reads or writes them.

constexpr Table repairCustomers{"repair_customers", R"(
    name TEXT NOT NULL,
    phone TEXT,
    email TEXT,
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL)"};

constexpr Table repairOrders{"repair_orders", R"(
    customer_id INTEGER,
    linked_project_id INTEGER,
    title TEXT NOT NULL,
    device_type TEXT,
    manufacturer TEXT,
    model TEXT,
    serial_number TEXT,
    intake_fault TEXT,
    status TEXT NOT NULL DEFAULT 'received',
    notes TEXT,
    labor_minutes INTEGER NOT NULL DEFAULT 0,
    labor_cost REAL NOT NULL DEFAULT 0,
    material_cost REAL NOT NULL DEFAULT 0,
    total_cost REAL NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    completed_at TEXT,
    delivered_at TEXT)"};

constexpr Table repairEvents{"repair_events", R"(
    repair_order_id INTEGER NOT NULL,
    event_type TEXT NOT NULL DEFAULT 'note',
    text TEXT NOT NULL,
    created_at TEXT NOT NULL)"};

void createTables(Database& db, std::initializer_list<Table> tables)
{
    for (const Table& table : tables) {
        // A table that already exists is left with the columns it has, even if the constant has
        // gained new ones. That is why upgrades also need addColumns().
        db.executeScript(u"CREATE TABLE IF NOT EXISTS %1 (\n    id INTEGER PRIMARY KEY AUTOINCREMENT,%2)"_s.arg(
            QString(table.name), QString(table.columns)));
    }
}

/// Each definition is a column's name and its type. A column that is already there is left alone.
void addColumns(Database& db, const Table& table, const QStringList& definitions)
{
    for (const QString& definition : definitions) {
        // The name is the text before the first space: "pin_count INTEGER" gives pin_count.
        if (!db.hasColumn(table.name, definition.section(u' ', 0, 0)))
            db.executeScript(u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(QString(table.name), definition));
    }
}

Id findOrAddLocation(Database& db, std::optional<Id> parentId, const QString& name)
{
    // The parent is compared with IS because NULL = NULL is not true in SQL. With an equals sign a
    // top-level place would never be found, and would be added again for every lot that names it.
    const Json known = db.queryValue(u"SELECT id FROM locations WHERE name = ? AND parent_id IS ?"_s, {name, parentId});
    if (known.isInt())
        return known.asInt();
    return db.insert(
        locations.name, Json::object({{"parent_id", parentId}, {"name", name}, {"created_at", nowLocal().iso()}}));
}

/// Before version 3 a lot's place was a text such as "Hylla A / Låda 3".
void buildLocationTree(Database& db)
{
    for (const Json& lot : db.query(u"SELECT id, location FROM inventory WHERE location_id IS NULL"_s)) {
        std::optional<Id> place;
        // Each piece becomes a child of the one before. For "Hylla A / Låda 3" the shelf is found
        // or added without a parent, say as id 1, then the drawer under it as id 2, and the lot
        // gets 2. A lot in another drawer of that shelf reuses id 1. Blank pieces, as in "A//B",
        // are skipped.
        for (const QString& piece : lot["location"].text().split(u'/')) {
            if (const std::optional<QString> name = nonBlank(piece))
                place = findOrAddLocation(db, place, *name);
        }
        // A lot whose text names no place keeps its null location_id.
        if (place)
            db.execute(u"UPDATE inventory SET location_id = ? WHERE id = ?"_s, {place, lot["id"]});
    }
}

void create(Database& db)
{
    createTables(db,
        {locations, inventory, projects, projectImages, tools, consumables, repairCustomers, repairOrders,
            repairEvents});
}

// The steps run in rising order and build on each other: a file of version 1 takes them all, one
// of version 3 only the last two. A table made in an earlier step already has its present columns,
// so a later step may find its column there. For a version 3 file, consumables is created with
// stock_alert_enabled, and the check in addColumns() then skips it instead of failing on a
// duplicate.
void upgrade(Database& db, int version)
{
    if (version < 2) {
        addColumns(db, inventory,
            {"subtype TEXT", "mounting_type TEXT", "value_number REAL", "value_unit TEXT", "tolerance_percent REAL",
                "voltage_rating_v REAL", "power_rating_w REAL", "dielectric TEXT", "polarity TEXT", "pin_count INTEGER",
                "pitch_mm REAL", "gender TEXT", "notes TEXT"});
    }
    if (version < 3) {
        // The order matters: building the tree reads and writes location_id and adds rows to
        // locations, so both must exist first.
        addColumns(db, inventory, {"location_id INTEGER"});
        createTables(db, {locations});
        buildLocationTree(db);
    }
    if (version < 4)
        createTables(db, {tools, consumables, repairCustomers, repairOrders, repairEvents});
    // SQLite adds a NOT NULL column to an existing table only with a default other than null.
    // Existing consumables thus start with the alert off.
    if (version < 5)
        addColumns(db, consumables, {"stock_alert_enabled INTEGER NOT NULL DEFAULT 0"});
}

/// The lists are read in the order of their names, which an index gives without sorting whole rows: for a stock of
/// 20,000 lots that sort was a third of the reading. Rows of equal names keep the order of their ids either way.
void addIndexes(Database& db)
{
    // The collation must be the same as in the ORDER BY of the lists, or SQLite cannot take the
    // order from the index.
    try {
        for (const Table& table : {inventory, tools, consumables}) {
            db.executeScript(
                u"CREATE INDEX IF NOT EXISTS %1_by_name ON %1 (name COLLATE NOCASE)"_s.arg(QString(table.name)));
        }
    } catch (const Error&) {
        // Only a speed-up: a file that is locked by another program, or cannot be written, is read without it.
    }
}

} // namespace

Database& localDatabase()
{
    // Raise the version together with a new step in upgrade(). Without a higher number, files
    // already at this version would not get the step.
    return Database::open(applicationSupportPath(u"dizur_local.db"_s),
        {.version = 5, .create = create, .upgrade = upgrade, .complete = addIndexes});
}

} // namespace dizur
