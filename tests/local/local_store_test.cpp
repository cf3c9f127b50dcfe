/*
 * Runs LocalStore on a database in a sandbox and checks what it keeps, sorts, refuses and cleans
 * up. Most tests act through the store's tasks, waited for with await(), and read the outcome back
 * the same way; states that the store would not produce are written straight to localDatabase().
 * Sandbox and store are made anew for each test, so ids start at 1 and 99 can serve as an id that
 * nothing has. A restart in mid-test shows what reached the file and not only memory.
 */
#include "core/database.h"
#include "core/lists.h"
#include "services/local/local_database.h"
#include "services/local/local_store.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {
namespace {

class LocalStoreTest : public testing::Test {
protected:
    // Waits for the row and gives its id, so that calls can be nested: the inner place is stored
    // before the outer one names it as parent.
    Id place(const QString& name, std::optional<Id> parent = {})
    {
        return await(store.createLocation(name, "Fack", parent)).id();
    }
    // setParent tells "no parent" from "parent not mentioned": with it an empty parent moves the
    // place to the top level. The task is returned unawaited, so that errorOf() can take its
    // failure too.
    Task<Location> move(Id id, std::optional<Id> parent)
    {
        return store.updateLocation(id, {.parentId = parent, .setParent = true});
    }

    // Declared before the store, so it is built first and destroyed last.
    Sandbox sandbox;
    LocalStore store;
};

TEST_F(LocalStoreTest, ALotKeepsItsPlaceAndQuantityOverARestart)
{
    // The blanks around the name are gone from the path expected after the restart.
    const Id drawer = place(" Låda 3 ", place("Hylla A"));
    LotFields fields{.name = "Motstånd", .package = "0805", .valueNumber = 47, .locationId = drawer};
    const Id id = await(store.addInventory(fields, 10, "bild.jpg")).id();
    EXPECT_EQ(await(store.adjustInventory(id, -3)).quantity(), 7);
    fields.notes = "5 %";
    // Neither a quantity nor a picture is given here; the 7 and bild.jpg expected below show that
    // an update leaves both alone.
    await(store.updateInventory(id, fields));
    for (const char* name : {"åsna", "Överdrag", "diod"})
        await(store.addInventory({.name = name}, 1));
    sandbox.restart();

    const QList<StockLot> lots = await(store.listInventory());
    // Only ASCII letters are compared without case, so diod comes before Motstånd. Beyond ASCII
    // the code point decides: Ö (U+00D6) comes before å (U+00E5), which is not the Swedish order.
    ASSERT_EQ(mapped(lots, &StockLot::name), (QStringList{"diod", "Motstånd", "Överdrag", "åsna"}));
    EXPECT_EQ(lots[1].location(), "Hylla A / Låda 3");
    EXPECT_EQ(lots[1].quantity(), 7);
    EXPECT_EQ(lots[1].imagePath(), "bild.jpg");
    EXPECT_EQ(LotFields::of(lots[1]).description(), fields.description());
    EXPECT_TRUE(lots[1].createdAt().startsWith("2025-03-09T"));
    EXPECT_FALSE(lots[1].createdAt().endsWith('Z'));
    EXPECT_EQ(await(store.getInventory(id)), lots[1]);
    // An unknown id gives an empty answer here, whereas changing such a lot is an error.
    EXPECT_EQ(await(store.getInventory(99)), std::nullopt);
}

TEST_F(LocalStoreTest, ListsAreInTheOrderOfTheirNamesWithEqualNamesInTheOrderAdded)
{
    const JsonList names = {"b", "B", "a", "ä", "A", "Ä", "a", "", "Ω", u"😀"_s, u"\uE000"_s, "a10", "a2", "Z", "_",
        "[", "b ", 12, "a", "B", "ä"};
    // Inserts past the store, with just a name and the given dates; the remaining columns get
    // their defaults.
    const auto fill = [&](const char* table, const Json& dates) {
        for (qsizetype round = 0; round < 3; ++round) {
            for (qsizetype at = 0; at < names.size(); ++at) {
                const Json& name = names[(at * 7 + round * 5) % names.size()];
                localDatabase().insert(table, dates.with("name", name));
            }
        }
    };
    const Json created = Json::object({{"created_at", "2025"}});
    fill("inventory", created);
    fill("tools", created.with("updated_at", "2025"));
    fill("consumables", created.with("updated_at", "2025"));
    // After the restart the lists have to come from the file, to which the rows were added behind
    // the store's back.
    sandbox.restart();

    // As SQLite sorts the rows themselves.
    const auto sorted = [](const char* table) {
        // NOT INDEXED makes SQLite sort the table's own rows instead of walking an index on name,
        // so an index with another collation or stale order could not colour the expected result.
        return mapped(
            localDatabase().query(u"SELECT id FROM %1 NOT INDEXED ORDER BY name COLLATE NOCASE"_s.arg(QString(table))),
            [](const Json& row) { return row["id"].asInt(); });
    };
    EXPECT_EQ(mapped(await(store.listInventory()), &StockLot::id), sorted("inventory"));
    EXPECT_EQ(mapped(await(store.listTools()), &RegisterItem::id), sorted("tools"));
    EXPECT_EQ(mapped(await(store.listConsumables()), &RegisterItem::id), sorted("consumables"));
}

TEST_F(LocalStoreTest, RefusalsSayWhyAndChangeNothing)
{
    const Id shelf = place("Hylla");
    const Id drawer = place("Låda", shelf);
    const Id lot = await(store.addInventory({.name = "IC", .locationId = drawer}, 2)).id();
    // Taken before the refusals and compared after them, to show that no place was added, renamed
    // or moved.
    const auto locations = await(store.listLocations());

    const QString outOfRange = "Lagersaldot ligger utanför tillåtet intervall";
    // A braced list is evaluated in order, so every refusal has happened before the first message
    // is compared. The lot holds 2: taking 3 would give -1, and 2 + 2147483646 is one more than a
    // 32-bit int holds. Adding the largest qint64 would overflow the sum itself, so the range has
    // to be checked without forming it. Moving 99 into itself reports a missing place, which means
    // that existence is checked first.
    const QList<std::pair<Error, QString>> refusals = {
        {errorOf(store.createLocation(" ", "", {})), "Placeringens namn får inte vara tomt"},
        {errorOf(store.createLocation("Ny", "", 99)), "Överordnad placering finns inte"},
        {errorOf(store.createLocation(" Låda ", "", shelf)),
            "Det finns redan en placering med det namnet på denna nivå"},
        {errorOf(store.createLocation("Hylla", "", {})), "Det finns redan en placering med det namnet på denna nivå"},
        {errorOf(move(99, 99)), "Placeringen finns inte"},
        {errorOf(move(shelf, shelf)), "En placering kan inte ligga i sig själv"},
        {errorOf(move(shelf, drawer)), "Placeringen kan inte flyttas in i en underplacering"},
        {errorOf(store.deleteLocation(shelf)), "Placeringen innehåller underplaceringar"},
        {errorOf(store.deleteLocation(drawer)), "Placeringen innehåller lagerposter"},
        {errorOf(store.adjustInventory(lot, -3)), outOfRange},
        {errorOf(store.adjustInventory(lot, 2'147'483'646)), outOfRange},
        {errorOf(store.adjustInventory(lot, std::numeric_limits<qint64>::max())), outOfRange},
        {errorOf(store.adjustInventory(99, 1)), "Lagerposten finns inte"},
        {errorOf(store.addInventory({.name = "IC"}, 2'147'483'648)), outOfRange},
        {errorOf(store.addInventory({.name = "IC"}, -1)), outOfRange},
        {errorOf(store.updateInventory(99, {})), "Lagerposten finns inte"},
        {errorOf(store.updateTool(99, {})), "Verktyget finns inte"},
        {errorOf(store.updateConsumable(99, {})), "Förbrukningsvaran finns inte"},
        {errorOf(store.adjustConsumable(99, 1)), "Förbrukningsvaran finns inte"},
    };
    for (const auto& [error, message] : refusals)
        EXPECT_EQ(error.message(), message);
    {
        // The scope ends the full disk before the lists are read and the last adjustment is
        // written.
        const FullDisk full;
        EXPECT_THROW(await(store.adjustInventory(lot, 5)), Error);
    }
    EXPECT_EQ(await(store.listLocations()), locations);
    EXPECT_EQ(await(store.listInventory()).size(), 1);
    // From the untouched 2 down to exactly 0, the lowest quantity allowed. Had the failed addition
    // of 5 stuck, 5 would be left.
    EXPECT_EQ(await(store.adjustInventory(lot, -2)).quantity(), 0);
}

TEST_F(LocalStoreTest, PathsFollowTheTreeAndSurviveABrokenOne)
{
    const Id shelf = place("Hylla");
    const Id drawer = place("Låda", shelf);
    // Without setParent the parentId is ignored, so the unknown 99 is no error and the drawer
    // stays on its shelf.
    EXPECT_EQ(await(store.updateLocation(drawer, {.name = " Ask ", .parentId = 99})).path(), "Hylla / Ask");
    EXPECT_EQ(await(move(drawer, {})).path(), "Ask");
    // Allowed now, though the refusal test forbids the same move: the drawer has just left the
    // shelf for the top level.
    EXPECT_EQ(await(move(shelf, drawer)).path(), "Ask / Hylla");

    // The shelf already lies in the drawer, so this closes a loop that updateLocation() would
    // refuse. The path is then expected to stop at the first place met twice: Ask, its parent
    // Hylla, then Ask again, which ends it.
    localDatabase().execute("UPDATE locations SET parent_id = ? WHERE id = ?", {shelf, drawer});
    EXPECT_EQ(await(store.updateLocation(drawer, {})).path(), "Hylla / Ask");

    std::optional<Id> deepest;
    for (int level = 1; level <= 34; ++level)
        deepest = place(intText(level), deepest);
    const RegisterItem tool = await(store.createTool({.name = "Pincett", .locationId = deepest}));
    // The chain is 34 places deep, but the path starts at 3: it holds the 32 places nearest the
    // tool, 3 to 34, and drops those at the top.
    EXPECT_TRUE(tool.location().startsWith("3 / 4 / ") && tool.location().endsWith(" / 34")) << tool.location();
    await(store.deleteLocation(*deepest));
    // Unlike a lot, a tool does not keep its place from being deleted. It loses the path, while
    // the rest of its data stays equal.
    EXPECT_EQ(await(store.listTools()).value(0), RegisterItem(tool.json().with("location", nullptr)));
    await(store.deleteTool(tool.id()));
    EXPECT_TRUE(await(store.listTools()).isEmpty());
}

TEST_F(LocalStoreTest, AConsumableWarnsOnlyWithItsAlertOnAndNeverGoesNegative)
{
    const auto flags = [](const RegisterItem& item) {
        return Json::array({item["stock_alert_enabled"], item["needs_restock"], item["out_of_stock"]}).encode();
    };
    // The quantity equals the reorder level, which already counts as low: with the alert on, 0.5
    // against 0.5 asks for restocking. With it off the flag stays false.
    SupplyFields fields{.name = "Lod", .quantity = 0.5, .unit = "m", .reorderLevel = 0.5};
    const RegisterItem solder = await(store.createConsumable(fields));
    EXPECT_EQ(flags(solder), "[false,false,false]");
    fields.stockAlertEnabled = true;
    EXPECT_EQ(flags(await(store.updateConsumable(solder.id(), fields))), "[true,true,false]");

    // 0.5 - 0.502 = -0.002 is refused, but 0.5 - 0.5000005 = -0.0000005 passes as a rounding error
    // and is stored as zero, without a minus sign.
    EXPECT_EQ(errorOf(store.adjustConsumable(solder.id(), -0.502)).message(), "Saldot kan inte bli negativt");
    EXPECT_EQ(await(store.adjustConsumable(solder.id(), -0.5000005))["quantity"].encode(), "0.0");
    EXPECT_EQ(flags(await(store.listConsumables()).value(0)), "[true,true,true]");
    await(store.deleteConsumable(solder.id()));
    EXPECT_TRUE(await(store.listConsumables()).isEmpty());
}

TEST_F(LocalStoreTest, DeletingALotRemovesOnlyAPictureOfOursThatNoOtherLotUses)
{
    const QString ours = sandbox.makeFile("support/images/a.jpg", "a");
    const QString theirs = sandbox.makeFile("documents/b.jpg", "b");
    const auto lotWith = [&](const QString& image) { return await(store.addInventory({.name = "IC"}, 1, image)).id(); };
    // A second user of the same picture, so that deleting the first lot in the loop has to spare
    // the file.
    const Id last = lotWith(ours);
    // The third path begins with the support folder but leads out of it through "..", so comparing
    // beginnings alone would delete b.jpg. The fourth names a folder, which has to survive with
    // a.jpg inside.
    for (const QString& image :
        {ours, theirs, sandbox.path("support/../documents/b.jpg"), sandbox.path("support/images")})
        await(store.deleteInventory(lotWith(image)));
    EXPECT_TRUE(fileExists(ours));
    EXPECT_TRUE(fileExists(theirs));

    await(store.deleteInventory(last));
    // The lot is gone by now; deleting it again is no error.
    await(store.deleteInventory(last));
    EXPECT_FALSE(fileExists(ours));
    EXPECT_TRUE(await(store.listInventory()).isEmpty());
}

TEST_F(LocalStoreTest, AProjectKeepsItsOwnCopiesOfItsImages)
{
    const Project older = await(store.createProject({"Radio", "repair", "Brummar"}));
    const Project newer = await(store.createProject({"Låda", "build"}));
    // The project made last comes first.
    EXPECT_EQ(await(store.listProjects()), (QList{newer, older}));

    await(store.addProjectImage(older.id(), {.path = sandbox.makeFile("a.PNG", "first"), .caption = "Före"}));
    await(store.addProjectImage(older.id(), {.path = sandbox.makeFile("b", "second")}));
    EXPECT_THROW(await(store.addProjectImage(older.id(), {.path = sandbox.path("missing.png")})), Error);

    const JsonList images = await(store.listProjectImages(older.id()));
    // The image whose source file does not exist has left no row.
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0]["caption"], "Före");
    EXPECT_EQ(extension(images[0]["path"].text()), ".PNG");
    // A source without an extension gets .jpg, while an existing one is kept with its case, as
    // .PNG above.
    EXPECT_EQ(extension(images[1]["path"].text()), ".jpg");
    // The folder is named after the project's id, which is 1 for the first project in a new
    // database.
    EXPECT_EQ(parentPath(images[1]["path"].text()), applicationSupportPath("project_images/1"));
    EXPECT_EQ(readFile(images[1]["path"].text()), "second");
    EXPECT_TRUE(await(store.listProjectImages(newer.id())).isEmpty());
}

TEST_F(LocalStoreTest, AnImageWhoseRowIsRefusedLeavesNoCopyBehind)
{
    const Id project = await(store.createProject({"Radio", "repair"})).id();
    await(store.addProjectImage(project, {.path = sandbox.makeFile("a.png", "first")}));
    // Stands for a database that takes the copy's row no more, as a full disk or a locked file would.
    localDatabase().executeScript(u"CREATE TRIGGER refuse_images BEFORE INSERT ON project_images "
                                  "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"_s);
    EXPECT_THROW(await(store.addProjectImage(project, {.path = sandbox.makeFile("b.png", "second")})), Error);

    // A single file means that no copy of the refused image is left, and its content that clearing
    // up did not hit the earlier image.
    const QList<FolderEntry> kept = listFolder(applicationSupportPath("project_images/1"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(kept.first().path), "first");
    EXPECT_EQ(await(store.listProjectImages(project)).size(), 1);
}

TEST_F(LocalStoreTest, ImagesAddedAtTheSameTimeDoNotReplaceEachOther)
{
    const Id project = await(store.createProject({"Radio", "repair"})).id();
    const Timestamp time = sandbox.clock.now();
    // Sets the clock back to the same instant and reuses the source name, so that a copy named
    // after time and source alone would come out the same twice and overwrite the first.
    const auto add = [&](const char* content) {
        sandbox.clock.set(time);
        return await(store.addProjectImage(project, {.path = sandbox.makeFile("a.png", content)}))["path"].text();
    };
    const QString first = add("first");
    EXPECT_EQ(readFile(add("second")), "second");
    EXPECT_EQ(readFile(first), "first");
}

TEST_F(LocalStoreTest, TheStorageModeDecidesWhereAChangeGoes)
{
    StandInServer server;
    server.on("POST /api/workshops/7/inventory", R"({"id": 500})"_json);
    sandbox.secureStore.values.insert("auth_access_token", "a1");
    AppSettings settings{.mode = StorageMode::Server, .serverUrl = server.url(), .userId = 7};
    // Awaited in a statement of its own, when the temporary that of() returned is gone, so the
    // task has to hold what it needs itself.
    auto onServer = WorkshopStore::of(settings)->addInventory({.name = "IC"}, 1);
    EXPECT_EQ(await(std::move(onServer)).id(), 500);
    // In server mode the local database is not even created.
    EXPECT_FALSE(fileExists(applicationSupportPath("dizur_local.db")));

    settings.mode = StorageMode::Local;
    auto locally = WorkshopStore::of(settings)->addInventory({.name = "IC"}, 1);
    // 1 is the first id of a new local database, not the server's 500, and the request count below
    // stays at one.
    EXPECT_EQ(await(std::move(locally)).id(), 1);
    EXPECT_EQ(server.count(), 1);
}

} // namespace
} // namespace dizur
