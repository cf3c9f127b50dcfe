/*
 * Turns calls about saved BOMs and their reservations into HTTP requests and hands back what the
 * server answers. Each method starts from a verb helper of `Endpoints`, adds its query or body and
 * a text for failures, and ends by naming the shape of answer it wants. The class adds no state of
 * its own, so the order of calls matters only to the server.
 */
#include "services/api/bom_api.h"

#include "core/lists.h"

namespace dizur {
namespace {

Json toJson(const ReservationItem& item)
{
    return Json::object(
        {{"lot_id", item.lotId}, {"requirement_key", item.requirementKey}, {"quantity", item.quantity}});
}

} // namespace

Task<JsonList> BomApi::listBoms(Id owner) const
{
    return get("/api/boms").query("owner_id", owner).fallback(u"Kunde inte läsa sparade BOM:ar"_s).list();
}

Task<Json> BomApi::createBom(Id owner, const NewBom& bom) const
{
    return post("/api/boms")
        .body({{"owner_id", owner}, {"title", bom.title}, {"source_text", bom.sourceText},
            {"project_id", bom.projectId}, {"match_overrides_json", bom.matchOverridesJson}})
        .fallback(u"Kunde inte spara BOM:en"_s)
        .object();
}

Task<Json> BomApi::updateBom(Id bom, const BomChange& change) const
{
    Json body = Json::object().setUnlessNull("title", change.title).setUnlessNull("source_text", change.sourceText);
    // An empty `projectId` alone cannot tell "leave the project as it is" from "no project", so
    // the flag decides whether the key goes out at all.
    if (change.includeProjectId)
        body.set("project_id", change.projectId);
    // This goes out with whatever the field holds, so a caller that changes only the title must
    // still fill in the current choices.
    body.set("match_overrides_json", change.matchOverridesJson);
    ApiRequest request = patch("/api/boms/{}", {bom});
    // A save's answer becomes the open BOM, whose id the next save and the reservations are sent to; the answer to
    // confirmations alone is not read.
    if (change.title)
        request.answersFor(bom);
    return request.body(body).fallback(u"Kunde inte uppdatera BOM:en"_s).object();
}

Task<JsonList> BomApi::listBomReservations(Id bom) const
{
    return get("/api/boms/{}/reservations", {bom}).fallback(u"Kunde inte läsa BOM-reservationer"_s).list();
}

Task<JsonList> BomApi::replaceBomReservations(Id bom, const QList<ReservationItem>& items) const
{
    return put("/api/boms/{}/reservations", {bom})
        .body({{"items", mapped(items, toJson)}})
        .fallback(u"Kunde inte spara BOM-reservationer"_s)
        .list();
}

Task<QHash<QString, qint64>> BomApi::reservedInventoryByLot(Id owner) const
{
    // Awaited here, unlike in the other methods, because the answer is reshaped before the caller
    // gets it.
    const Json answer = co_await get("/api/boms/reserved/by-lot")
                            .query("owner_id", owner)
                            .fallback(u"Kunde inte läsa reservationer"_s)
                            .object();
    QHash<QString, qint64> reserved;
    // A lot that the answer does not name gets no entry, so look it up with a default of 0 rather
    // than expect every lot.
    for (const auto& [lot, quantity] : answer.members())
        reserved[lot] = truncateToInteger(quantity.asNumber());
    co_return reserved;
}

} // namespace dizur
