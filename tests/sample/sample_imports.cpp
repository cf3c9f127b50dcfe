/*
 * Answers the two steps of an import, a preview that judges each item and an apply that writes the
 * approved ones, and keeps a queue of datasheet jobs. The previews only read the tables and share
 * one form of verdict: candidate, already or blocked, with review for corrections. An apply picks
 * its items out of the batch sent with the request, so nothing is remembered between the steps.
 * The queue holds at most one job per lot added through it.
 */
#include "core/lists.h"
#include "sample/sample_stock.h"

// Previews and applies of imported completions, and the queue of datasheet downloads. Table: "pdf_jobs".
namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

Json verdict(const Json& item, const char* status, const Json& reason = {})
{
    return Json::object({{"lot_id", item["lot_id"]}, {"status", status}, {"reason", reason}});
}

Json previewAiValue(Workshop& workshop, const Json& item)
{
    // value(0) gives a null Json when no row matches, which means that the lot has no AI value
    // yet.
    const Json stored = workshop.table("ai_values").where("lot_id", item["lot_id"]).value(0);
    if (stored.isNull())
        return verdict(item, "candidate");
    // With 220 stored, a proposed 220 is "already" and a proposed 330 is blocked, so a preview
    // never offers to replace a value.
    if (stored["display_number"] == item["ai_value"]["number"])
        return verdict(item, "already");
    return verdict(item, "blocked", "Lagerposten har redan ett annat AI-värde.");
}

Json previewFields(Workshop& workshop, const Json& item)
{
    const Json stored = workshop.table("lots").where("id", item["lot_id"]).value(0);
    if (stored.isNull())
        return verdict(item, "blocked", "Lagerposten finns inte.");
    JsonList changes;
    for (const auto& [field, value] : item["proposed"].members()) {
        // This comes before the baseline check, so a field that already has the proposed value
        // does not block the item, even if it has changed since the export.
        if (stored[field] == value)
            continue;
        // One such field blocks the whole item. With baseline "DIP-8" and "SO-8" now stored, a
        // proposal of "TO-92" ends here. Without a baseline, every difference counts as a change.
        if (item.has("baseline") && stored[field] != item["baseline"][field])
            return verdict(item, "blocked", "Fältet har ändrats sedan exporten.");
        changes.append(Json::object({{"field", field}, {"old", stored[field]}, {"new", value}}));
    }
    return verdict(item, changes.isEmpty() ? "already" : "candidate").set("changes", changes);
}

/// A correction's token is its lot's id.
Json previewCorrection(Workshop& workshop, const Json& item)
{
    Json row = previewFields(workshop, item);
    // Only a candidate gets a token. Items that are blocked or already done keep their verdict and
    // offer nothing to approve.
    return row["status"] == "candidate" ? row.set("status", "review").set("token", item["lot_id"].text()) : row;
}

void servePreview(Workshop& workshop, const QString& path, Json (*preview)(Workshop&, const Json&))
{
    // The preview pointer is captured by value because it is a parameter, which is gone when the
    // route is called.
    workshop.on("POST /api/workshops/*/inventory/" + path, [&workshop, preview](const ServerRequest& request) {
        const auto row = [&](const Json& item) { return preview(workshop, item); };
        return Json::object({{"items", mapped(request.json["items"].items(), row)}});
    });
}

// An item is approved by its lot id or by its token, so the same function serves all the apply
// routes. Lot 7 is matched by 7 in the first list or by the text "7" in the second. Items in
// neither list are dropped.
JsonList approvedItems(const ServerRequest& request)
{
    return filtered(request.json["batch"]["items"].items(), [&](const Json& item) {
        return request.json["approved_lot_ids"].items().contains(item["lot_id"])
            || request.json["tokens"].items().contains(Json(item["lot_id"].text()));
    });
}

ServerAnswer applyAiValues(Workshop& workshop, const ServerRequest& request)
{
    const JsonList items = approvedItems(request);
    for (const Json& item : items) {
        const Json& value = item["ai_value"];
        // The number is stored in the field that previewAiValue compares, so a new preview of the
        // same item says "already".
        workshop.table("ai_values")
            .add(Json::object({{"lot_id", item["lot_id"]}, {"status", "suggested"}, {"kind", value["kind"]},
                {"display_number", value["number"]}, {"display_unit", value["unit"]}, {"revision", 1}}));
    }
    return Json::object({{"created", items.size()}});
}

ServerAnswer applyFields(Workshop& workshop, const ServerRequest& request)
{
    JsonList lots;
    qsizetype fields = 0;
    for (const Json& item : approvedItems(request)) {
        lots.append(item["lot_id"]);
        // The changes must be counted before the update, since afterwards the stored fields equal
        // the proposed ones and the count would be 0.
        fields += previewFields(workshop, item)["changes"].size();
        workshop.table("lots").update(item["lot_id"].asInt(), item["proposed"]);
    }
    return Json::object({{"metadata_written", lots.size()}, {"applied_lot_ids", lots}, {"fields_audited", fields}});
}

// Returns the lot's job and adds one only if there is none, so a lot id that is sent twice gives
// the same job twice.
Json jobFor(Workshop& workshop, const Json& lotId)
{
    SampleTable& jobs = workshop.table("pdf_jobs");
    const Json existing = jobs.where("lot_id", lotId).value(0);
    return existing.isNull() ? jobs.add(Json::object({{"lot_id", lotId}})) : existing;
}

JsonList unqueuedLots(Workshop& workshop)
{
    return filtered(workshop.table("lots").rows, [&](const Json& lot) {
        return !lot["datasheet_url"].isNull() && workshop.table("pdf_jobs").where("lot_id", lot["id"]).isEmpty();
    });
}

void addQueueRoutes(Workshop& workshop)
{
    workshop.on("POST /api/inventory/datasheets/queue/enqueue", [&](const ServerRequest& request) {
        const auto job = [&](const Json& lotId) { return jobFor(workshop, lotId); };
        return Json::object({{"jobs", mapped(request.json["lot_ids"].items(), job)}});
    });
    workshop.on("GET /api/workshops/*/library-pdf-queue-preview", [&](auto&) {
        const Json counts = Json::object(
            {{"not_queued", unqueuedLots(workshop).size()}, {"stored", workshop.table("datasheets").rows.size()}});
        return Json::object({{"owner_id", workshop.user["id"]}, {"token", "hela-lagret"},
            {"lot_count", workshop.table("lots").rows.size()}, {"counts", counts}});
    });
    workshop.on("POST /api/workshops/*/library-pdf-queue-apply", [&](auto&) {
        // The lots are all picked out before the first job is added, and none of them has a job,
        // so the size is the number created. A second apply straight afterwards creates 0.
        const JsonList jobs =
            mapped(unqueuedLots(workshop), [&](const Json& lot) { return jobFor(workshop, lot["id"]); });
        return Json::object({{"owner_id", workshop.user["id"]}, {"created", jobs.size()}});
    });
}

void addRoutes(Workshop& workshop)
{
    servePreview(workshop, "ai-values/batch-preview", previewAiValue);
    servePreview(workshop, "metadata/batch-preview", previewFields);
    servePreview(workshop, "corrections/preview", previewCorrection);
    workshop.route("POST /api/workshops/*/inventory/ai-values/batch-apply", applyAiValues);
    workshop.route("POST /api/workshops/*/inventory/metadata/batch-apply", applyFields);
    workshop.route("POST /api/workshops/*/inventory/corrections/apply", applyFields);
    // The sample workshop finds nothing to propose in a library document.
    workshop.on("POST /api/workshops/*/library/preview", Json::object({{"items", JsonList()}}));
    addQueueRoutes(workshop);
}

const SampleFeature feature(addRoutes);

} // namespace
} // namespace dizur::sample
