/*
 * Verifies the three replies of an undo in turn: the lot's history, the preview of undoing its
 * newest revision, and the result. Each step is checked against the one before, so the history
 * reply must be kept for the preview and the preview for the result. A failed requirement throws
 * the same format error whichever rule was broken. The replies are returned unchanged.
 */
#include "models/review/inventory_identity_history.h"

#include "core/lists.h"
#include "core/timestamp.h"
#include "models/review/reply_checks.h"
#include "models/stock/identity_fields.h"

#include <cmath>

namespace dizur {

using namespace checks;

namespace {

constexpr qsizetype maxEntries = 100;

void require(bool holds)
{
    if (!holds)
        throw Error::format(u"Historik eller förhandsgranskning kunde inte verifieras. Läs om lagerposten."_s);
}

bool isNumberOrNull(const Json& value)
{
    // Infinities and NaN are refused along with other types.
    return value.isNull() || (value.isNumber() && std::isfinite(value.asNumber()));
}

bool fits(const IdentityField& field, const Json& value)
{
    if (field.kind == IdentityField::Kind::Text)
        return isTextOrNull(value);
    // An integer field must hold a JSON integer, whereas other numeric fields accept any finite
    // number.
    return field.kind == IdentityField::Kind::Integer ? value.isNull() || value.isInt() : isNumberOrNull(value);
}

bool isMetadata(const Json& values)
{
    // The key set must match exactly, so an additional key fails as surely as a missing one. The
    // name is the one field that may not be null.
    return hasExactly(values, metadataKeys()) && values["name"].isString()
        && std::ranges::all_of(identityFields(), [&](const auto& field) { return fits(field, values[field.key]); })
        && isTextOrNull(values["datasheet_url"]) && isTextOrNull(values["purchase_url"])
        && isNumberOrNull(values["estimated_new_price"]);
}

bool isRestoreMetadata(Json values)
{
    // This flag is not among the metadata keys. It must be false, and is then removed from the
    // local copy so that the exact key check can pass.
    if (!values["pinout_verified"].isFalse())
        return false;
    values.remove("pinout_verified");
    // An undo does not bring links back, so the values to restore must have them null.
    return isMetadata(values) && std::ranges::all_of(linkKeys(), [&](const auto& key) { return values[key].isNull(); });
}

bool isUndo(const Json& entry)
{
    return entry["mode"] == "undo";
}

bool isEntry(const Json& entry)
{
    const bool split = entry["mode"] == "split";
    // Splits have to move to another component; single corrections and undos have to stay on the
    // same one. Comparing the two flags covers both directions.
    const bool keptComponent = entry["source_component_id"] == entry["new_component_id"];
    const Json& undone = entry["undone_audit_id"];
    return isId(entry["audit_id"]) && isId(entry["source_component_id"]) && isId(entry["new_component_id"])
        && (split || entry["mode"] == "single" || isUndo(entry)) && keptComponent != split && entry["reason"].isString()
        && entry["created_at"].isString() && Timestamp::parse(entry["created_at"].asString())
        && isMetadata(entry["before_metadata"]) && isMetadata(entry["after_metadata"])
        && (isUndo(entry) ? isId(undone) : undone.isNull());
}

bool undoes(const Json& undo, const Json& entry)
{
    // The target must be a correction rather than another undo, and must have ended on the
    // component that the undo concerns.
    return entry["audit_id"] == undo["undone_audit_id"] && !isUndo(entry)
        && entry["new_component_id"] == undo["new_component_id"];
}

void requireEntries(const JsonList& entries)
{
    // Checking every entry first lets the loop below read the audit ids as integers.
    require(entries.size() <= maxEntries && std::ranges::all_of(entries, isEntry));
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const auto older = entry + 1;
        // Ids must fall strictly from newest to oldest: 9, 6, 4 passes, while 9, 6, 6 does not.
        require(older == entries.end() || (*older)["audit_id"].asInt() < (*entry)["audit_id"].asInt());
        // The search begins after the undo, so it can only refer to an older revision within this
        // same list.
        if (isUndo(*entry))
            require(std::any_of(older, entries.end(), [&](const Json& other) { return undoes(*entry, other); }));
    }
}

} // namespace

Json InventoryIdentityHistory::history(const Json& reply, Id lotId, Id componentId)
{
    require(lotId > 0 && componentId > 0 && reply["lot_id"] == lotId && reply["component_id"] == componentId);
    // The history is accepted only with write_allowed explicitly false; a reply that omits it
    // fails.
    require(reply["write_allowed"].isFalse() && isMetadata(reply["current_metadata"]) && isIdList(reply["image_ids"]));
    require(reply["entries"].isArray());
    requireEntries(reply["entries"].items());
    return reply;
}

Json InventoryIdentityHistory::preview(const Json& reply, const Json& historyReply)
{
    // The history is validated again with its own ids, because the comparisons below rest on it.
    history(historyReply, historyReply["lot_id"].asInt(), historyReply["component_id"].asInt());
    const Json& newest = historyReply["entries"].at(0);
    // Only the newest revision can be undone, and an empty history leaves nothing to undo.
    require(newest.isObject() && reply["audit_id"] == newest["audit_id"]);
    // The lot must still be as the history showed it, images included.
    require(agreesOn(reply, historyReply, {u"lot_id"_s, u"component_id"_s, u"current_metadata"_s, u"image_ids"_s}));
    require(isDigest(reply["revision"]) && isEpoch(reply["server_epoch"]));
    require(reply["retains_individual_identity"].isTrue() && hasConsistentBlockers(reply));
    require(isCount(reply["quantity"]) && isTextOrNull(reply["location"]));
    require(isMetadata(reply["current_metadata"]) && isIdList(reply["image_ids"]));

    const Json& restore = reply["restore_metadata"];
    // An ineligible preview is valid as long as it offers nothing to restore, so that its blockers
    // can be shown.
    if (reply["eligible"].isFalse()) {
        require(restore.isNull());
        return reply;
    }
    require(isRestoreMetadata(restore) && !isUndo(newest) && newest["new_component_id"] == reply["component_id"]);
    // The current values must be exactly those that the newest revision left, or the undo would
    // overwrite a later change.
    require(newest["after_metadata"] == reply["current_metadata"]);
    // Links and price are left out of this comparison: the earlier values may hold them, while the
    // restored ones must be null.
    require(agreesOn(restore, newest["before_metadata"], mapped(identityFields(), &IdentityField::key)));
    return reply;
}

Json InventoryIdentityHistory::result(const Json& reply, const Json& undoPreview)
{
    const Json& lot = reply["inventory"];
    require(undoPreview["eligible"].isTrue() && reply["undone_audit_id"] == undoPreview["audit_id"]);
    // The undo is a revision of its own and must have a higher id: undoing revision 12 cannot be
    // recorded as 12 or lower.
    require(reply["audit_id"].isInt() && reply["audit_id"].optTruncated() > undoPreview["audit_id"].optTruncated());
    require(reply["retains_individual_identity"].isTrue() && hasPrefix(reply["backup_name"], u"DIZUR_IDENTITY_UNDO_"));
    require(isSoleLotOf(lot, undoPreview) && lot["component_id"] == undoPreview["component_id"]);
    // Here all the metadata keys are compared, so the lot must also have come back without links
    // and price.
    require(agreesOn(lot, undoPreview["restore_metadata"], metadataKeys()));
    return reply;
}

const QStringList& InventoryIdentityHistory::keys()
{
    return metadataKeys();
}

} // namespace dizur
