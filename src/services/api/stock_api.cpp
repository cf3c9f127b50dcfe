/*
 * Builds one HTTP request per call: an address whose {} places take the ids in order, a body or
 * files where there is something to send, and a last step that sets the form of the answer, such
 * as record(), recordList(), object(), bytes() or done(). The chain also carries the Swedish text
 * for a failure. The methods keep nothing between calls, so they need no order among themselves.
 * The AI calls that upload pictures share interpret(), which has its own rule for the text of a
 * refusal.
 */
#include "services/api/stock_api.h"

namespace dizur {
namespace {

/// Uploads pictures to the AI. A detail that itself names the `activity` gives way to the fixed text.
Task<Json> interpret(ApiRequest request, const char* partName, const QStringList& paths, const QString& activity)
{
    // All pictures go under the same part name, in the order of the list.
    for (const QString& path : paths)
        request.file(partName, path);
    // Holds its own copy of `activity`, since this function returns the task at once: the caller's
    // text may be gone when a refusal arrives.
    const auto refuse = [activity](const HttpAnswer& answer) {
        const QString fixed = withStatus(activity + u" misslyckades"_s, answer.status);
        const QString detail = utf8Detail(answer, fixed);
        // With the activity "Listtolkningen", a detail that contains that word is replaced by the
        // fixed text with the status, while "Bilden är för stor" is shown as it came. The
        // comparison is case-sensitive.
        throw Error(detail.contains(activity) ? fixed : detail);
    };
    return request.utf8().onRefusal(refuse).object();
}

} // namespace

Task<QList<StockLot>> StockApi::listInventory(Id workshop) const
{
    return get("/api/workshops/{}/inventory", {workshop}).fallback(u"Kunde inte läsa lagret"_s).recordList<StockLot>();
}

Task<StockLot> StockApi::addInventory(Id workshop, const LotFields& fields, qint64 quantity) const
{
    // Starts from the description that updateInventory() sends too, then adds what belongs to a
    // new lot. The place is told by `location_id`, with `location` sent as null beside it.
    Json body = fields.description();
    body.merge(Json::object({{"quantity", quantity}, {"location_id", fields.locationId}, {"location", nullptr},
        {"estimated_new_price", fields.estimatedNewPrice}, {"force_new_component", false}}));
    // There is no answersFor() here, as the new lot's id is first known from the record in the
    // answer.
    return post("/api/workshops/{}/inventory", {workshop})
        .body(body)
        .fallback(u"Kunde inte lägga till komponenten"_s)
        .record<StockLot>();
}

Task<StockLot> StockApi::updateInventory(Id lot, const LotFields& fields, const Json& expectedInventory,
    const std::optional<QList<Id>>& confirmedSharedLotIds) const
{
    Json body = Json::object({{"name", fields.name}, {"expected_inventory", expectedInventory}});
    // No value leaves the key out, while an empty list is sent as []. The two are different
    // messages to the server, so do not fold one into the other.
    if (confirmedSharedLotIds)
        body.set("confirmed_shared_lot_ids", Json::arrayOf(*confirmedSharedLotIds));
    // This method adds no quantity of its own to the body; a change of the count goes through
    // adjustInventory().
    body.merge(fields.description());
    body.merge(Json::object({{"location_id", fields.locationId}, {"location", nullptr},
        {"estimated_new_price", fields.estimatedNewPrice}}));
    // answersFor() ties the answer to the lot that was asked for, so that an answer about another
    // lot is not taken for this one.
    return patch("/api/inventory/{}", {lot})
        .body(body)
        .answersFor(lot)
        .fallback(u"Kunde inte uppdatera komponenten"_s)
        .record<StockLot>();
}

Task<StockLot> StockApi::adjustInventory(
    Id lot, qint64 delta, std::optional<Id> project, const std::optional<QString>& purpose) const
{
    // Sends the difference and not the new total: going from 10 to 7 is a `delta` of -3.
    return post("/api/inventory/{}/adjust", {lot})
        .body({{"quantity_delta", delta}, {"purpose_text", purpose}, {"project_id", project}})
        .answersFor(lot)
        .fallback(u"Kunde inte ändra lagret"_s)
        .record<StockLot>();
}

Task<> StockApi::deleteInventory(Id lot) const
{
    return remove("/api/inventory/{}", {lot}).fallback(u"Kunde inte radera komponenten"_s).done();
}

Task<QList<Location>> StockApi::listLocations(Id workshop) const
{
    return get("/api/workshops/{}/locations", {workshop})
        .fallback(u"Kunde inte läsa placeringar"_s)
        .recordList<Location>();
}

Task<Location> StockApi::createLocation(
    Id workshop, const QString& name, const QString& kind, std::optional<Id> parent) const
{
    return post("/api/workshops/{}/locations", {workshop})
        .body({{"name", name}, {"parent_id", parent}, {"kind", kind}})
        .fallback(u"Kunde inte skapa placeringen"_s)
        .record<Location>();
}

Task<Location> StockApi::updateLocation(Id location, const LocationChange& change) const
{
    // A name that is not set stays out of the body, so a move alone does not touch it.
    Json body = Json::object().setUnlessNull("name", change.name);
    // The flag, not the value of `parentId`, decides whether the parent is sent. A rename alone
    // therefore carries no `parent_id`.
    if (change.setParent)
        body.set("parent_id", change.parentId);
    return patch("/api/locations/{}", {location})
        .body(body)
        .answersFor(location)
        .fallback(u"Kunde inte ändra placeringen"_s)
        .record<Location>();
}

Task<> StockApi::deleteLocation(Id location) const
{
    return remove("/api/locations/{}", {location}).fallback(u"Kunde inte ta bort placeringen"_s).done();
}

Task<JsonList> StockApi::listInventoryImages(Id lot) const
{
    return get("/api/inventory/{}/images", {lot}).fallback(u"Kunde inte läsa komponentbilder"_s).list();
}

Task<QByteArray> StockApi::inventoryImageBytes(Id lot, Id image, bool thumbnail, std::optional<qint64> atMost) const
{
    // The fixed size of 900 applies to the thumbnail address alone; the other address asks for the
    // picture's file. Both addresses take the lot first and the image second, and `atMost` holds
    // for either.
    return get(
        thumbnail ? "/api/inventory/{}/images/{}/thumbnail?size=900" : "/api/inventory/{}/images/{}/file", {lot, image})
        .successAtMost(atMost)
        .fallback(u"Kunde inte läsa komponentbilden"_s)
        .bytes();
}

Task<Json> StockApi::uploadInventoryImage(Id lot, const QString& path) const
{
    return post("/api/inventory/{}/images", {lot})
        .file("file", path)
        .utf8()
        .fixedFailure(u"Bilduppladdningen misslyckades"_s)
        .object();
}

Task<QByteArray> StockApi::findImageThumbnailBytes(const QString& find, Id image) const
{
    // The find is named by a text here and not by an Id, unlike the lots and images elsewhere in
    // this class.
    return get("/api/finds/{}/images/{}/thumbnail", {find, image})
        .query("size", 700)
        .fallback(u"Kunde inte läsa Kvarnlo-bilden"_s)
        .bytes();
}

Task<JsonList> StockApi::listInventoryDatasheets(Id lot) const
{
    return get("/api/inventory/{}/datasheets", {lot}).fallback(u"Kunde inte läsa datablad"_s).list();
}

Task<QByteArray> StockApi::inventoryDatasheetBytes(Id lot, Id datasheet, std::optional<qint64> atMost) const
{
    return get("/api/inventory/{}/datasheets/{}/file", {lot, datasheet})
        .successAtMost(atMost)
        .fallback(u"Kunde inte hämta PDF"_s)
        .bytes();
}

Task<Json> StockApi::fetchInventoryDatasheet(Id lot) const
{
    // The lot in the address says all there is to say, so the JSON body is an empty object.
    return post("/api/inventory/{}/datasheets/fetch", {lot})
        .body(Json::object())
        .fallback(u"Kunde inte hämta datablad"_s)
        .object();
}

Task<Json> StockApi::deepIdentifyInventory(Id lot, const QString& sessionId, bool allowWeb) const
{
    // `confirm_cost` is true in every call, so no question about the cost is raised here. A caller
    // that wants the user's consent has to get it first.
    return post("/api/workshop/inventory/{}/deep-identify", {lot})
        .body({{"session_id", sessionId}, {"allow_web", allowWeb}, {"confirm_cost", true}})
        .fallback(u"Fördjupad identifiering misslyckades"_s)
        .object();
}

Task<Json> StockApi::parseInventoryList(QStringList paths) const
{
    // Thrown inside a coroutine, so the error reaches the caller through the task, as a failed
    // request does. `paths` is taken by value because the coroutine then keeps its own copy across
    // the wait.
    if (paths.isEmpty())
        throw Error(u"Minst en listbild krävs"_s);
    // Six paths send the first four, and two send both. Awaiting within this expression keeps the
    // shortened list alive until the answer is there.
    co_return co_await interpret(post("/api/workshop/parse-inventory-list?session_id=inventory-list"), "files",
        paths.mid(0, 4), u"Listtolkningen"_s);
}

Task<Json> StockApi::identifyComponent(const QString& path) const
{
    // Can return the task directly: interpret() is no coroutine, so it has gone through the
    // temporary list before it returns.
    return interpret(
        post("/api/workshop/identify-component?session_id=inventory"), "file", {path}, u"AI-identifieringen"_s);
}

Task<Json> StockApi::identifyComponentMulti(QStringList paths) const
{
    if (paths.isEmpty())
        throw Error(u"Minst en bild krävs"_s);
    // The limit is six pictures here, against four for a list, and those past it are dropped
    // without an error.
    co_return co_await interpret(post("/api/workshop/identify-component-multi?session_id=inventory"), "files",
        paths.mid(0, 6), u"AI-identifieringen"_s);
}

} // namespace dizur
