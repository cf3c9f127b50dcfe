/*
 * Keeps locations, lots, tools, consumables and projects in the local database. The first four go
 * through constant Table objects, which hold the SQL and the error text, while the public methods
 * check input, add timestamps and delegate to them. Rows returned from a Table as records first
 * get derived keys, such as the path of their location. Projects and their pictures are queried
 * directly. Changes that depend on the stored quantity read and write it within one transaction.
 */
#include "services/local/local_store.h"

#include "core/database.h"
#include "core/files.h"
#include "core/text.h"
#include "models/stock/stock_quantity.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "services/local/local_database.h"
#include "services/local/location_paths.h"

#include <QScopeGuard>

namespace dizur {
namespace {

/// A table whose rows get the keys that the server would have added, such as the path of their location.
template <class Row>
struct Table {
    // The name and the order are pasted into the SQL text, as is the condition given to any().
    // They must be fixed texts from the code, while values go in as bound parameters.
    QString name;
    QString order;
    QString missingText;
    // Changes the row in place. One LocationPaths serves all rows of a reading, so what it has
    // looked up can be shared.
    void (*complete)(Json& row, LocationPaths& paths);

    // Gives the bare row without derived keys, which is enough to test existence or read a column.
    std::optional<Json> findStored(Id id) const
    {
        return localDatabase().queryRow(u"SELECT * FROM %1 WHERE id = ?"_s.arg(name), {id});
    }

    Json stored(Id id) const
    {
        const std::optional<Json> row = findStored(id);
        if (!row)
            throw Error(missingText);
        return *row;
    }

    QList<Row> completed(JsonList rows) const
    {
        using enum LocationPaths::Reading;
        // A single row looks up only the places it needs. For a list the whole tree is read
        // instead, so that the rows do not each cost queries of their own.
        LocationPaths paths(localDatabase(), rows.size() > 1 ? Whole : AsNeeded);
        for (Json& row : rows)
            complete(row, paths);
        return records<Row>(rows);
    }

    // The list has exactly one row here, since stored() throws for an unknown id.
    Row get(Id id) const { return completed({stored(id)}).first(); }

    QList<Row> read() const
    {
        return completed(localDatabase().query(u"SELECT * FROM %1 ORDER BY %2"_s.arg(name, order)));
    }

    Task<QList<Row>> list() const
    {
        // Capturing this is valid only because the tables are constants at namespace scope, which
        // outlive the task. A temporary Table must not call this.
        return inBackground([this] { return read(); });
    }

    // The row is read back, so the result also has the new id, the defaults set by the database
    // and the derived keys.
    Row insert(const Json& values) const { return get(localDatabase().insert(name, values)); }

    Row update(Id id, const Json& values) const
    {
        // An empty change would make an UPDATE without columns, so it only reads the row. An
        // unknown id changes nothing and then fails in get().
        if (values.size() > 0)
            localDatabase().update(name, values, u"id = ?"_s, {id});
        return get(id);
    }

    bool any(const QString& where, const JsonList& parameters) const
    {
        return !localDatabase().query(u"SELECT 1 FROM %1 WHERE %2 LIMIT 1"_s.arg(name, where), parameters).isEmpty();
    }

    void remove(Id id) const { localDatabase().execute(u"DELETE FROM %1 WHERE id = ?"_s.arg(name), {id}); }
};

void addPath(Json& location, LocationPaths& paths)
{
    location.set("path", paths.pathOf(location["id"]).orElse(location["name"]));
}

/// A lot from before the location tree keeps its old text when it has no place in the tree.
void addLocation(Json& item, LocationPaths& paths)
{
    item.set("location", paths.pathOf(item["location_id"]).orElse(item["location"]));
}

void addAlerts(Json& consumable, LocationPaths& paths)
{
    // Read before the stored number is replaced by a boolean below; null and numbers other than 1
    // count as off. With the alert on and a reorder level of 5, a quantity of 2 needs restocking
    // but is not out of stock, while 0 sets both flags. With the alert off neither is set.
    const bool alert = consumable["stock_alert_enabled"].optTruncated() == 1;
    const double quantity = consumable["quantity"].optNumber().value_or(0);
    const double reorderLevel = consumable["reorder_level"].optNumber().value_or(0);
    addLocation(consumable, paths);
    consumable.set("stock_alert_enabled", alert)
        .set("needs_restock", alert && quantity <= reorderLevel)
        .set("out_of_stock", alert && quantity <= 0);
}

// Must stand above the tables, which use it when they are initialized. It has the collation of the
// name indexes, so that lots, tools and consumables can be read in index order.
const QString byName = u"name COLLATE NOCASE"_s;
const Table<Location> locations{u"locations"_s, u"sort_order, "_s + byName, u"Placeringen finns inte"_s, addPath};
const Table<StockLot> lots{u"inventory"_s, byName, u"Lagerposten finns inte"_s, addLocation};
const Table<RegisterItem> tools{u"tools"_s, byName, u"Verktyget finns inte"_s, addLocation};
const Table<RegisterItem> consumables{u"consumables"_s, byName, u"Förbrukningsvaran finns inte"_s, addAlerts};

StockLot adjustLot(Id id, qint64 delta)
{
    // Covers reading, checking and writing, so that no other change can slip in between and be
    // overwritten. A throw leaves before the commit.
    Database::Transaction transaction(localDatabase());
    qint64 quantity = StockLot(lots.stored(id)).quantity();
    // The overflow test comes first and also stores the sum, which the two range tests then use.
    // From 3, a change of -3 gives 0 and is accepted, while -5 gives -2 and is refused.
    if (qAddOverflow(quantity, delta, &quantity) || quantity < 0 || quantity > maxStockQuantity)
        throw Error(u"Lagersaldot ligger utanför tillåtet intervall"_s);
    const StockLot lot = lots.update(id, Json::object({{"quantity", quantity}}));
    transaction.commit();
    return lot;
}

Json createdNow(const Json& values)
{
    return values.with("created_at", nowLocal().iso());
}

Json updatedNow(const Json& values)
{
    return values.with("updated_at", nowLocal().iso());
}

Json createdAndUpdatedNow(const Json& values)
{
    const Json created = createdNow(values);
    // Copies the first timestamp instead of asking the clock again, so a new row has exactly equal
    // times.
    return created.with("updated_at", created["created_at"]);
}

Json lotColumns(const LotFields& fields)
{
    Json columns = fields.description();
    // The description uses the key package, but the column is called package_name. The old
    // location text is cleared as well: addLocation() falls back to it, so it would show up again
    // for a lot saved without a place.
    columns.remove("package");
    return columns.merge(Json::object({{"package_name", fields.package}, {"location_id", fields.locationId},
        {"location", nullptr}, {"estimated_new_price", fields.estimatedNewPrice}}));
}

/// The copy is named by the time. A coarse clock, or one that was set back, must not make it replace an earlier one.
QString copyProjectImage(Id projectId, const QString& source)
{
    // Static, so it is shared by every call. The lock is held until the copy is made; otherwise
    // two calls could find the same free name and write to the same file.
    static std::mutex naming;
    const std::scoped_lock lock(naming);
    const QString folder = joinPath(applicationSupportPath(u"project_images"_s), intText(projectId));
    QString copy;
    // The empty name forces the first round. If 1000.jpg is taken, 1001.jpg is tried next, and so
    // on. A source without an extension gets .jpg.
    for (qint64 time = nowUtc().microseconds(); copy.isEmpty() || fileExists(copy); ++time)
        copy = joinPath(folder, intText(time) + orElse(extension(source), u".jpg"_s));
    // Set only once a free name is found, so a failed copy removes its own partial file and not an
    // earlier picture.
    auto cleanUp = qScopeGuard([&] { tryRemove(copy); });
    copyFile(source, copy);
    cleanUp.dismiss();
    return copy;
}

} // namespace

Task<QList<Location>> LocalStore::listLocations() const
{
    return locations.list();
}

Task<Location> LocalStore::createLocation(QString name, QString kind, std::optional<Id> parentId) const
{
    name = trim(name);
    if (name.isEmpty())
        throw Error(u"Placeringens namn får inte vara tomt"_s);
    if (parentId && !locations.findStored(*parentId))
        throw Error(u"Överordnad placering finns inte"_s);
    // IS also matches a null parent, so names are unique among top-level places too. The same name
    // under two different parents is allowed.
    if (locations.any(u"parent_id IS ? AND name = ?"_s, {parentId, name}))
        throw Error(u"Det finns redan en placering med det namnet på denna nivå"_s);
    co_return locations.insert(
        createdNow(Json::object({{"parent_id", parentId}, {"name", name}, {"kind", nonBlank(kind)}})));
}

Task<Location> LocalStore::updateLocation(Id id, LocationChange change) const
{
    if (!locations.findStored(id))
        throw Error(locations.missingText);
    Json values = Json::object();
    if (change.name)
        values.set("name", trim(*change.name));
    // A separate flag is needed because an empty parentId is a real value: it moves the place to
    // the top level. Without the flag the parent stays as it is.
    if (change.setParent) {
        if (change.parentId == id)
            throw Error(u"En placering kan inte ligga i sig själv"_s);
        // Prevents a loop in the tree. If 3 lies in 2 and 2 in 1, then 1 cannot move into 3,
        // because the way up from 3 leads to 1. Moving 3 directly into 1 is fine.
        if (change.parentId && LocationPaths(localDatabase()).leadsTo(*change.parentId, id))
            throw Error(u"Placeringen kan inte flyttas in i en underplacering"_s);
        values.set("parent_id", change.parentId);
    }
    co_return locations.update(id, values);
}

Task<> LocalStore::deleteLocation(Id id) const
{
    if (locations.any(u"parent_id = ?"_s, {id}))
        throw Error(u"Placeringen innehåller underplaceringar"_s);
    if (lots.any(u"location_id = ?"_s, {id}))
        throw Error(u"Placeringen innehåller lagerposter"_s);
    co_return locations.remove(id);
}

Task<QList<StockLot>> LocalStore::listInventory() const
{
    return lots.list();
}

QList<StockLot> LocalStore::readInventory()
{
    return lots.read();
}

QList<Location> LocalStore::readLocations()
{
    return locations.read();
}

Task<std::optional<StockLot>> LocalStore::getInventory(Id id) const
{
    // Off the UI thread, where it would wait for the database behind a whole stock's reading.
    return inBackground([=] { return lots.findStored(id) ? std::optional(lots.get(id)) : std::nullopt; });
}

Task<StockLot> LocalStore::addInventory(LotFields fields, qint64 quantity, std::optional<QString> imagePath) const
{
    // The same limits as in adjustLot(): 0 and the maximum itself are allowed.
    if (quantity < 0 || quantity > maxStockQuantity)
        throw Error(u"Lagersaldot ligger utanför tillåtet intervall"_s);
    co_return lots.insert(createdNow(lotColumns(fields).set("quantity", quantity).set("image_path", imagePath)));
}

Task<StockLot> LocalStore::updateInventory(Id id, LotFields fields, Json, std::optional<QList<Id>>) const
{
    co_return lots.update(id, lotColumns(fields));
}

Task<StockLot> LocalStore::adjustInventory(Id id, qint64 delta, std::optional<Id>, std::optional<QString>) const
{
    // Off the UI thread, where a second press would wait for the database behind the first one's reload.
    return inBackground([=] { return adjustLot(id, delta); });
}

Task<> LocalStore::deleteInventory(Id id) const
{
    const std::optional<Json> lot = lots.findStored(id);
    // Deleting a lot that is already gone is not an error.
    if (!lot)
        co_return;
    const QString image = (*lot)["image_path"].text();
    // Several lots may name the same picture, and the file goes only with the last of them. The
    // lot itself is left out by its id, since its row still exists here.
    const bool shared = lots.any(u"image_path = ? AND id <> ?"_s, {image, id});
    // The row goes before the file. If removing the row fails, the lot still has its picture.
    lots.remove(id);
    // A picture anywhere else is the user's own file.
    if (!shared && isInside(Folders::get().applicationSupport(), image) && fileExists(image))
        tryRemove(image);
}

Task<QList<RegisterItem>> LocalStore::listTools() const
{
    return tools.list();
}

Task<RegisterItem> LocalStore::createTool(ToolFields fields) const
{
    co_return tools.insert(createdAndUpdatedNow(fields.toJson()));
}

Task<RegisterItem> LocalStore::updateTool(Id id, ToolFields fields) const
{
    co_return tools.update(id, updatedNow(fields.toJson()));
}

Task<> LocalStore::deleteTool(Id id) const
{
    co_return tools.remove(id);
}

Task<QList<RegisterItem>> LocalStore::listConsumables() const
{
    return consumables.list();
}

Task<RegisterItem> LocalStore::createConsumable(SupplyFields fields) const
{
    co_return consumables.insert(createdAndUpdatedNow(fields.toJson()));
}

Task<RegisterItem> LocalStore::updateConsumable(Id id, SupplyFields fields) const
{
    co_return consumables.update(id, updatedNow(fields.toJson()));
}

Task<RegisterItem> LocalStore::adjustConsumable(Id id, double delta) const
{
    // Repeated decimal steps leave tiny remainders: taking 0.1 three times from 0.3 gives about
    // -0.00000000000000003. Such a result is accepted and stored as 0, while -0.01 is refused.
    constexpr double roundingSlack = 0.000001;
    // Read and written in one transaction, as a lot's count is, so that another program's change is not lost.
    Database::Transaction transaction(localDatabase());
    const double quantity = RegisterItem(consumables.stored(id)).quantity() + delta;
    if (quantity < -roundingSlack)
        throw Error(u"Saldot kan inte bli negativt"_s);
    const RegisterItem item = consumables.update(id, updatedNow(Json::object({{"quantity", std::max(quantity, 0.0)}})));
    transaction.commit();
    co_return item;
}

Task<> LocalStore::deleteConsumable(Id id) const
{
    co_return consumables.remove(id);
}

Task<QList<Project>> LocalStore::listProjects() const
{
    // The id decides between projects with equal timestamps, with the later one first.
    co_return records<Project>(localDatabase().query(u"SELECT * FROM projects ORDER BY created_at DESC, id DESC"_s));
}

Task<Project> LocalStore::createProject(NewProject project) const
{
    const Json values = createdNow(Json::object(
        {{"title", project.title}, {"project_type", project.type}, {"status", "active"}, {"notes", project.notes}}));
    // The answer is put together from the new id and the inserted values without reading the row
    // back. That works because the values name all the other columns of the table; a new column
    // with a default would be missing here.
    co_return Project(Json::object({{"id", localDatabase().insert(u"projects"_s, values)}}).merge(values));
}

Task<JsonList> LocalStore::listProjectImages(Id projectId) const
{
    co_return localDatabase().query(u"SELECT * FROM project_images WHERE project_id = ? ORDER BY id"_s, {projectId});
}

Task<Json> LocalStore::addProjectImage(Id projectId, ProjectImageUpload image) const
{
    localDatabase(); // nothing is copied for a database that cannot be opened
    // Capturing by reference works because the parameters live in this coroutine's frame, which
    // remains while it awaits the copy.
    const QString copy = co_await inBackground([&] { return copyProjectImage(projectId, image.path); });
    // A copy that no row names would stay on the disk unseen, and a second try would make another.
    auto removeCopy = qScopeGuard([&copy] { tryRemove(copy); });
    // An empty caption is stored as null.
    const Json values = createdNow(Json::object({{"project_id", projectId}, {"path", copy},
        {"caption", image.caption.isEmpty() ? Json() : Json(image.caption)}}));
    const Id id = localDatabase().insert(u"project_images"_s, values);
    // Only now does a row name the file. If the insert above throws, the guard deletes the copy.
    removeCopy.dismiss();
    co_return Json::object({{"id", id}}).merge(values);
}

} // namespace dizur
