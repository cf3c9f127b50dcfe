/*
 * Turns each call on the tool, consumable and material registers, and on their pictures, into one
 * HTTP request. The methods are not coroutines: each builds its request in a chain and returns the
 * task that the last link gives. That last link decides the result, such as a list, one record,
 * raw bytes or nothing. No state is kept between calls, so an updated record reaches the caller
 * just through the returned task.
 */
#include "services/api/registers_api.h"

namespace dizur {

Task<QList<RegisterItem>> RegistersApi::listTools(Id workshop) const
{
    return get("/api/workshops/{}/tools", {workshop}).fallback(u"Kunde inte läsa verktyg"_s).recordList<RegisterItem>();
}

// The fields are turned into JSON before the method returns, not when the task is awaited, so
// later changes to them do not reach the request.
Task<RegisterItem> RegistersApi::createTool(Id workshop, const ToolFields& fields) const
{
    return post("/api/workshops/{}/tools", {workshop})
        .body(fields.toJson())
        .fallback(u"Kunde inte lägga till verktyget"_s)
        .record<RegisterItem>();
}

Task<RegisterItem> RegistersApi::updateTool(Id tool, const ToolFields& fields) const
{
    // The path holds the tool's id alone, without its workshop. The same id is given to
    // answersFor(), which a creation cannot do because the new id is not known until the answer
    // comes.
    return patch("/api/tools/{}", {tool})
        .body(fields.toJson())
        .answersFor(tool)
        .fallback(u"Kunde inte uppdatera verktyget"_s)
        .record<RegisterItem>();
}

Task<> RegistersApi::deleteTool(Id tool) const
{
    return remove("/api/tools/{}", {tool}).fallback(u"Kunde inte ta bort verktyget"_s).done();
}

Task<QList<RegisterItem>> RegistersApi::listConsumables(Id workshop) const
{
    return get("/api/workshops/{}/consumables", {workshop})
        .fallback(u"Kunde inte läsa förbrukningsmaterial"_s)
        .recordList<RegisterItem>();
}

// Consumables and materials are both written from SupplyFields, so a change to that type's JSON
// affects the requests of both registers.
Task<RegisterItem> RegistersApi::createConsumable(Id workshop, const SupplyFields& fields) const
{
    return post("/api/workshops/{}/consumables", {workshop})
        .body(fields.toJson())
        .fallback(u"Kunde inte lägga till förbrukningsvaran"_s)
        .record<RegisterItem>();
}

Task<RegisterItem> RegistersApi::updateConsumable(Id consumable, const SupplyFields& fields) const
{
    return patch("/api/consumables/{}", {consumable})
        .body(fields.toJson())
        .answersFor(consumable)
        .fallback(u"Kunde inte uppdatera förbrukningsvaran"_s)
        .record<RegisterItem>();
}

Task<> RegistersApi::deleteConsumable(Id consumable) const
{
    return remove("/api/consumables/{}", {consumable}).fallback(u"Kunde inte ta bort förbrukningsvaran"_s).done();
}

// Sends the change and not a new balance, so the present balance need not be read first. Taking
// away 2.5 sends a delta of -2.5. The value is not checked here, so zero is sent too.
Task<RegisterItem> RegistersApi::adjustConsumable(Id consumable, double delta) const
{
    return post("/api/consumables/{}/adjust", {consumable})
        .body({{"delta", delta}})
        .answersFor(consumable)
        .fallback(u"Kunde inte ändra förbrukningssaldot"_s)
        .record<RegisterItem>();
}

// The material calls mirror the consumable ones and differ in path and failure text, so a change
// to the one set usually belongs in the other as well.
Task<QList<RegisterItem>> RegistersApi::listMaterials(Id workshop) const
{
    return get("/api/workshops/{}/materials", {workshop})
        .fallback(u"Kunde inte läsa material"_s)
        .recordList<RegisterItem>();
}

Task<RegisterItem> RegistersApi::createMaterial(Id workshop, const SupplyFields& fields) const
{
    return post("/api/workshops/{}/materials", {workshop})
        .body(fields.toJson())
        .fallback(u"Kunde inte lägga till materialet"_s)
        .record<RegisterItem>();
}

Task<RegisterItem> RegistersApi::updateMaterial(Id material, const SupplyFields& fields) const
{
    return patch("/api/materials/{}", {material})
        .body(fields.toJson())
        .answersFor(material)
        .fallback(u"Kunde inte uppdatera materialet"_s)
        .record<RegisterItem>();
}

Task<> RegistersApi::deleteMaterial(Id material) const
{
    return remove("/api/materials/{}", {material}).fallback(u"Kunde inte ta bort materialet"_s).done();
}

// Works as adjustConsumable() does: the delta is signed, and the returned record is the one to
// show afterwards.
Task<RegisterItem> RegistersApi::adjustMaterial(Id material, double delta) const
{
    return post("/api/materials/{}/adjust", {material})
        .body({{"delta", delta}})
        .answersFor(material)
        .fallback(u"Kunde inte ändra materialsaldot"_s)
        .record<RegisterItem>();
}

// The kind's key stands before the id in the path, so the id is looked up within that kind and the
// two must belong together.
Task<JsonList> RegistersApi::listWorkshopItemImages(RegisterKind kind, Id item) const
{
    return get("/api/workshop-items/{}/{}/images", {registerKindKey(kind), item})
        .fallback(u"Kunde inte läsa objektbilder"_s)
        .list();
}

Task<QByteArray> RegistersApi::workshopItemImageBytes(
    RegisterKind kind, Id item, Id image, bool thumbnail, std::optional<qint64> atMost) const
{
    // Both paths take the kind, item and image in the same order, which lets one argument list
    // below serve either. The thumbnail's size is part of its path, so a caller cannot choose
    // another.
    const char* path = thumbnail ? "/api/workshop-items/{}/{}/images/{}/thumbnail?size=420"
                                 : "/api/workshop-items/{}/{}/images/{}/file";
    // Without a limit the empty optional is passed on as it is, so there is no separate branch for
    // that case.
    return get(path, {registerKindKey(kind), item, image})
        .successAtMost(atMost)
        .fallback(u"Kunde inte läsa objektbilden"_s)
        .bytes();
}

Task<> RegistersApi::uploadWorkshopItemImage(RegisterKind kind, Id item, const QString& path) const
{
    // Uploads under a kind and item that must already be known, and gives nothing back. To see the
    // new picture, a caller lists the images again.
    return post("/api/workshop-items/{}/{}/images", {registerKindKey(kind), item})
        .file("file", path)
        .fixedFailure(u"Bilduppladdningen misslyckades"_s)
        .done();
}

Task<Json> RegistersApi::identifyWorkshopItem(RegisterKind kind, const QString& path, const QString& sessionId) const
{
    // The error text is taken from the server's answer, with the Swedish text and the HTTP status
    // handed along as the alternative. The lambda captures nothing, so it can outlive this method,
    // which returns before the answer arrives.
    const auto refuse = [](const HttpAnswer& answer) {
        throw Error(utf8Detail(answer, withStatus(u"AI-identifieringen misslyckades"_s, answer.status)));
    };
    // The picture is sent as a file, so the kind and the session id travel in the query instead of
    // a JSON body.
    return post("/api/workshop/identify-workshop-item")
        .query("kind", registerKindKey(kind))
        .query("session_id", sessionId)
        .file("file", path)
        .utf8()
        .onRefusal(refuse)
        .object();
}

} // namespace dizur
