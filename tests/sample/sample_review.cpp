/*
 * Plays the server's part in reviewing what a lot is: giving it corrected or separate component
 * data, undoing that, and finding and merging duplicate components. A change starts with a preview
 * that carries a revision hash, and the client must send that hash back, so a change based on old
 * data is refused. Corrections and undos both end in revise, which updates the lot and adds to the
 * revision table. History, undo and review status are then read from that table. Merging has its
 * own hash, taken over the lots of a component.
 */
#include "sample/sample_review.h"

#include "core/lists.h"
#include "core/sha256.h"
#include "models/stock/identity_fields.h"
#include "sample/sample_stock.h"

namespace dizur::sample {
namespace {

using Workshop = SampleWorkshop;

QString digest(const Json& value)
{
    return sha256(value.toUtf8());
}

/// What every identity reply says of a lot.
Json stateOf(Workshop& workshop, Id id)
{
    const Json now = lot(workshop, id);
    const JsonList images =
        mapped(workshop.table("lot_images").where("lot_id", id), [](const Json& image) { return image["id"]; });
    return Json::object({{"lot_id", id}, {"component_id", now["component_id"]}, {"quantity", now["quantity"]},
        {"location", now["location"]}, {"image_ids", images}, {"image_count", images.size()},
        {"transaction_count", workshop.table("transactions").where("lot_id", id).size()},
        {"lot_sha256", digest(workshop.table("lots").row(id))}, {"component_sha256", digest(metadataOf(now))},
        {"revision", digest(now)}, {"server_epoch", workshop.epoch}});
}

// Newest first, by turning round the order in which they were added. The callers rely on this when
// they take the first one as the latest.
JsonList revisionsOf(Workshop& workshop, Id lotId)
{
    JsonList entries = workshop.table("identity_revisions").where("lot_id", lotId);
    std::ranges::reverse(entries);
    return mapped(entries, [](const Json& entry) { return entry.with("audit_id", entry["id"]); });
}

// A null blocker means that the change may go ahead, and gives an empty list of blockers.
Json withBlocker(Json preview, const char* blocker)
{
    return preview.set("eligible", !blocker).set("blockers", blocker ? Json::array({blocker}) : Json::array());
}

Json correctionPreview(Workshop& workshop, Id id, bool single)
{
    const Json now = lot(workshop, id);
    // More than one id means that another lot uses the same component.
    const bool shared = now["component_lot_ids"].size() > 1;
    Json preview = stateOf(workshop, id);
    preview.merge(Json::object({{"mode", single ? "single" : "split"}, {"shared_lot_ids", now["component_lot_ids"]},
        {"metadata", metadataOf(now)}, {"requires_explicit_metadata", true}, {"requires_queue_review", true}}));
    // A single correction needs a component of its own, and a split needs a shared one, so the two
    // flags must differ. When both are true the lot is "still_shared"; when both are false it is
    // "not_shared".
    return withBlocker(preview, single != shared ? nullptr : shared ? "still_shared" : "not_shared");
}

// Offers to undo the latest revision, as long as the lot's metadata is still what that revision
// left.
Json undoPreview(Workshop& workshop, Id id)
{
    const Json newest = revisionsOf(workshop, id).value(0);
    const Json current = metadataOf(lot(workshop, id));
    Json preview = stateOf(workshop, id);
    preview.set("audit_id", newest["audit_id"])
        .set("current_metadata", current)
        .set("retains_individual_identity", true);
    // An undo can't itself be undone. A lot without revisions ends here too, since its
    // after_metadata is null and doesn't equal the current metadata.
    if (newest["mode"] == "undo" || newest["after_metadata"] != current)
        return withBlocker(preview, "metadata_changed");
    // The old values come back, but not the claim that the pinout was checked, nor the values
    // under the link keys.
    Json restored = newest["before_metadata"].with("pinout_verified", false);
    for (const QString& key : linkKeys())
        restored.set(key, nullptr);
    return withBlocker(preview.with("restore_metadata", restored), nullptr);
}

/// Carries out a correction or an undo, which `entry` describes, and gives its receipt.
Json revise(Workshop& workshop, const ServerRequest& request, const Json& preview, Json entry, const char* backup)
{
    // The preview has just been worked out again, so its revision is the present one, while the
    // client sends the one it saw. Everything is checked before the first write.
    if (!preview["eligible"].isTrue() || request.json["expected_revision"] != preview["revision"]
        || request.header("X-Inventory-Epoch") != workshop.epoch)
        throw ServerAnswer::error(409, "Lagerposten har ändrats.");
    const Id id = request.id(0);
    SampleTable& revisions = workshop.table("identity_revisions");
    // A split alone gives the lot a new component. Its number follows the revisions stored so far:
    // 9001 with none, 9003 with two. Other components must keep below that range. An undo keeps
    // the present number, so a lot that was split off stays separate.
    const Json component = entry["mode"] == "split" ? Json(9001 + revisions.rows.size()) : preview["component_id"];
    // The old metadata has to be read here, before the update below overwrites it.
    entry.merge(
        Json::object({{"lot_id", id}, {"source_component_id", preview["component_id"]}, {"new_component_id", component},
            {"reason", request.json["reason"]}, {"before_metadata", metadataOf(lot(workshop, id))}}));
    workshop.table("lots").update(id, entry["after_metadata"].with("component_id", component));
    // The hash is taken after the update, so that statusOf can tell whether the row is still as
    // this revision left it.
    const Json number = revisions.add(entry.with("lot_sha256", stateOf(workshop, id)["lot_sha256"]))["id"];
    // The backup is just a name made from the prefix and the revision's number; no file is written
    // here.
    return entry.merge(Json::object({{"audit_id", number}, {"inventory", lot(workshop, id)},
        {"retains_individual_identity", true}, {"backup_name", backup + number.text() + ".db"}}));
}

// The new metadata passes through metadataOf, the same form in which undoPreview reads the lot, so
// that the two can be compared later.
Json correct(Workshop& workshop, const ServerRequest& request, bool single)
{
    const Json preview = correctionPreview(workshop, request.id(0), single);
    return revise(workshop, request, preview,
        Json::object({{"mode", preview["mode"]}, {"after_metadata", metadataOf(request.json["metadata"])}}),
        single ? "DIZUR_IDENTITY_CORRECTION_" : "DIZUR_IDENTITY_SPLIT_");
}

ServerAnswer undo(Workshop& workshop, const ServerRequest& request)
{
    const Json preview = undoPreview(workshop, request.id(0));
    // A blocked preview has no restore_metadata. The entry made here is then not used, because
    // revise looks at the eligibility first.
    const Json entry = Json::object({{"mode", "undo"}, {"undone_audit_id", preview["audit_id"]},
        {"after_metadata", metadataOf(preview["restore_metadata"])}});
    return revise(workshop, request, preview, entry, "DIZUR_IDENTITY_UNDO_");
}

ServerAnswer history(Workshop& workshop, const ServerRequest& request)
{
    const Id id = request.id(0);
    return stateOf(workshop, id)
        .with("write_allowed", false)
        .with("current_metadata", metadataOf(lot(workshop, id)))
        .with("entries", revisionsOf(workshop, id));
}

// Compares the row with two earlier states: the one its latest revision left, then the one the
// audit saw. A match with the first gives "undone" or "reviewed_current", a match with the second
// "pending". A row that was revised and then edited again matches neither and is "changed".
Json statusOf(Workshop& workshop, const Json& anchor)
{
    const Id id = anchor["lot_id"].asInt();
    if (!workshop.table("lots").has(id))
        return Json::object({{"lot_id", id}, {"status", "missing_or_not_owned"}});
    const Json state = stateOf(workshop, id).with("inventory", lot(workshop, id));
    const Json newest = revisionsOf(workshop, id).value(0);
    // Without a revision the right side is null, so the lot goes on to the comparison with the
    // audit.
    if (state["lot_sha256"] == newest["lot_sha256"])
        return state.with("audit_id", newest["audit_id"])
            .with("status", newest["mode"] == "undo" ? "undone" : "reviewed_current");
    return state.with("status", state["lot_sha256"] == anchor["row_sha256_at_audit"] ? "pending" : "changed");
}

ServerAnswer reviewStatus(Workshop& workshop, const ServerRequest& request)
{
    const auto status = [&](const Json& anchor) { return statusOf(workshop, anchor); };
    return Json::object({{"owner_id", workshop.user["id"]}, {"write_allowed", false},
        {"rows", mapped(request.json["rows"].items(), status)}});
}

// The metadata and the total are taken from the first lot, as the lots of a component share them.
// The merge_revision covers the full list, so a change to one lot is enough to make it outdated.
Json sideOf(Workshop& workshop, Id component)
{
    const JsonList lots = mapped(workshop.table("lots").where("component_id", component),
        [&](const Json& row) { return lot(workshop, row["id"].asInt()); });
    return metadataOf(lots.value(0))
        .merge(Json::object({{"component_id", component}, {"merge_revision", digest(lots)}, {"lots", lots},
            {"total_quantity", lots.value(0)["component_total_quantity"]}}));
}

/// Components with one part number are exact duplicates, and those with one name possible ones.
ServerAnswer scan(Workshop& workshop, const ServerRequest&)
{
    // Keeps one row for each component, the last one met, and sorts by component id, so that the
    // left side of a pair has the lower id.
    QMap<Id, Json> components;
    for (const Json& row : workshop.table("lots").rows)
        components.insert(row["component_id"].asInt(), row);
    const SampleTable& separate = workshop.table("separate_pairs");
    JsonList exact;
    JsonList possible;
    for (auto a = components.cbegin(); a != components.cend(); ++a) {
        // Starts after the first component, so a pair isn't met twice: three components give three
        // pairs.
        for (auto b = std::next(a); b != components.cend(); ++b) {
            // Two missing part numbers don't count as the same; such components can still match by
            // name.
            const bool same = !(*a)["part_number"].isNull() && (*a)["part_number"] == (*b)["part_number"];
            if ((!same && (*a)["name"] != (*b)["name"])
                || !separate.where("pair", Json::array({a.key(), b.key()})).isEmpty())
                continue;
            (same ? exact : possible)
                .append(Json::object({{"left", sideOf(workshop, a.key())}, {"right", sideOf(workshop, b.key())},
                    {"score", same ? 100 : 60}, {"reasons", Json::array({same ? "artikelnummer" : "namn"})}}));
        }
    }
    return Json::object({{"exact", exact}, {"possible", possible}, {"ignored_count", separate.rows.size()}});
}

// Merges one source into the target, the first in the list. Both sides are checked before any lot
// is changed.
ServerAnswer merge(Workshop& workshop, const ServerRequest& request)
{
    const Id target = request.json["target_component_id"].asInt();
    const Id source = request.json["source_component_ids"].at(0).asInt();
    for (const Id component : {target, source}) {
        if (request.json["expected_revisions"][intText(component)] != sideOf(workshop, component)["merge_revision"])
            return ServerAnswer::error(409, "Komponenten har ändrats.");
    }
    const Json identity = metadataOf(sideOf(workshop, target)).with("component_id", target);
    // Each source lot takes over the target's metadata and component id. The source then has no
    // lots left, and since scan builds its components from lots, it no longer turns up there.
    for (const Json& row : workshop.table("lots").where("component_id", source))
        workshop.table("lots").update(row["id"].asInt(), identity);
    return Json::object({{"backup_path", "backups/merge.db"}});
}

void addRoutes(Workshop& workshop)
{
    // The loop's flag is captured by value, because the handlers run after the loop has ended.
    for (const bool single : {false, true}) {
        const QString path = single ? "/api/inventory/*/identity-correction" : "/api/inventory/*/identity-split";
        workshop.on("GET " + path + "/preview",
            [&, single](auto& request) { return correctionPreview(workshop, request.id(0), single); });
        workshop.on("POST " + path, [&, single](auto& request) { return correct(workshop, request, single); });
    }
    workshop.route("GET /api/inventory/*/identity-history", history);
    workshop.on("GET /api/inventory/*/identity-undo/preview",
        [&](auto& request) { return undoPreview(workshop, request.id(0)); });
    workshop.route("POST /api/inventory/*/identity-undo", undo);
    workshop.route("POST /api/workshops/*/inventory/identity-review/status", reviewStatus);

    workshop.route("GET /api/workshops/*/inventory/duplicates", scan);
    workshop.route("POST /api/workshops/*/inventory/merge-components", merge);
    workshop.on("POST /api/workshops/*/inventory/duplicate-decisions", [&](auto& request) {
        // The pair is stored in the order sent, and scan looks it up with the lower id first. The
        // left component of a scanned pair therefore belongs in component_a_id.
        const Json pair = Json::array({request.json["component_a_id"], request.json["component_b_id"]});
        return workshop.table("separate_pairs").add(Json::object({{"pair", pair}}));
    });
}

const SampleFeature feature(addRoutes);

} // namespace

// Builds the file that a review starts from. Its rows carry the lot_id and row_sha256_at_audit
// that statusOf reads, so a lot left untouched since, with no revision, is reported as "pending".
// The observed values are the same for each lot, 47 kΩ, whatever the lot itself says.
Json auditFile(SampleWorkshop& workshop, const QList<Id>& lotIds)
{
    const auto audited = [&](Id id) {
        const Json state = stateOf(workshop, id);
        return Json::object({{"lot_id", id}, {"original_component_id", state["component_id"]},
            {"row_sha256_at_audit", state["lot_sha256"]}, {"component_sha256_at_audit", state["component_sha256"]},
            {"quantity", state["quantity"]}, {"location", state["location"]}, {"image_ids", state["image_ids"]},
            {"transaction_count_at_audit", state["transaction_count"]}, {"write_allowed", false},
            {"review_state", "unconfirmed"}, {"evidence_status", "photo"},
            {"original_registered_fields", metadataOf(lot(workshop, id))},
            {"observed_fields", Json::object({{"value_number", 47}, {"value_unit", "kΩ"}})},
            {"observation_note", "Avläst från foto."}});
    };
    return Json::object(
        {{"format", "dizur-individual-identity-review-readonly/1"}, {"write_allowed", false}, {"not_import_data", true},
            {"source", Json::object({{"owner_id", workshop.user["id"]}})}, {"rows", mapped(lotIds, audited)}});
}

} // namespace dizur::sample
