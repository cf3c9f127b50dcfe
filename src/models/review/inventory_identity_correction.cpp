/*
 * Guards both ends of a correction: the preview must describe the requested lot before anything is
 * sent, and the result must match both that preview and the sent values afterwards. In between,
 * the reviewed form is turned into the values to send. Validation goes from shape to consistency,
 * and the first failure throws. The mode, single or split, decides how many lots may share the
 * component and whether its id must change.
 */
#include "models/review/inventory_identity_correction.h"

#include "core/text.h"
#include "models/review/reply_checks.h"
#include "models/stock/identity_fields.h"

#include <algorithm>

namespace dizur {

using namespace checks;

namespace {

bool isWellFormed(const Json& preview, Id lotId, Id componentId)
{
    // The preview has to repeat both requested ids, so a reply about another lot is refused. Both
    // requires_ flags must be true, not merely present.
    return lotId > 0 && componentId > 0 && preview["lot_id"] == lotId && preview["component_id"] == componentId
        && isDigest(preview["revision"]) && isEpoch(preview["server_epoch"]) && isCount(preview["quantity"])
        && isCount(preview["image_count"]) && isCount(preview["transaction_count"]) && isTextOrNull(preview["location"])
        && preview["requires_explicit_metadata"].isTrue() && preview["requires_queue_review"].isTrue()
        && preview["eligible"].isBool() && preview["blockers"].isArray() && preview["shared_lot_ids"].isArray()
        && preview["metadata"].isObject();
}

bool isConsistent(const Json& preview, bool single)
{
    const Json& shared = preview["shared_lot_ids"];
    // The shared list includes the lot itself. One entry therefore means that the component is its
    // own, and two or more that it must be split off.
    const bool countFits = single ? shared.size() == 1 : shared.size() >= 2;
    // A count that does not fit the mode is accepted only when the preview declares the lot
    // ineligible, as nothing can then be corrected from it.
    return isIdList(shared) && shared.items().contains(preview["lot_id"]) && hasConsistentBlockers(preview)
        && (countFits || preview["eligible"].isFalse()) && hasExactly(preview["metadata"], metadataKeys());
}

Json fieldValue(const IdentityField& field, const QString& text)
{
    using enum IdentityField::Kind;
    // Blank numbers leave here too, so the parsers below do not meet an empty text.
    if (field.kind == Text || isBlank(text))
        return nonBlank(text);
    // The refusal is tested before parsing, and its text becomes the error message.
    if (const QString refusal = identityFieldRefusal(field, text); !refusal.isEmpty())
        throw Error::format(refusal);
    return field.kind == Integer ? Json(parseInteger(text)) : Json(parseDecimal(text));
}

} // namespace

Json InventoryIdentityCorrection::validatePreview(const Json& preview, Id lotId, Id componentId)
{
    if (!isWellFormed(preview, lotId, componentId))
        throw Error::format(u"Felaktig eller inaktuell förhandsgranskning. Läs om lagerposten."_s);
    const bool single = mode(preview) == u"single";
    // A missing mode has already been read as "split", so this refuses modes that are present but
    // unknown.
    if (!single && mode(preview) != u"split")
        throw Error::format(u"Okänt korrigeringsläge."_s);
    if (!isConsistent(preview, single))
        throw Error::format(u"Ofullständig förhandsgranskning. Ingen korrigering tillåts."_s);
    return preview;
}

Json InventoryIdentityCorrection::validateResult(const Json& result, const Json& preview, const Json& sentMetadata)
{
    const bool single = mode(preview) == u"single";
    const Json& lot = result["inventory"];
    // A single correction must keep the component id and a split must change it. From component 7,
    // a single result with 7 passes, while a split result with 7 is refused.
    const bool keptComponent = lot["component_id"] == preview["component_id"];
    const bool verified = mode(result) == mode(preview) && isId(result["audit_id"])
        && result["source_component_id"] == preview["component_id"]
        && hasPrefix(result["backup_name"], single ? u"DIZUR_IDENTITY_CORRECTION_" : u"DIZUR_IDENTITY_SPLIT_")
        && isId(lot["component_id"]) && keptComponent == single && isSoleLotOf(lot, preview);
    if (!verified)
        throw Error::format(u"Serverns svar kunde inte verifieras."_s);
    // Compared over the keys that were sent, so further fields in the returned lot do not matter.
    if (!agreesOn(lot, sentMetadata, sentMetadata.keys()))
        throw Error::format(u"Serverns korrigerade fält avviker från begäran."_s);
    return result;
}

Json InventoryIdentityCorrection::metadata(const Form& form)
{
    const auto isReviewed = [&](const IdentityField& field) { return form.contains(field.key); };
    // Equal size together with the presence of every identity field rules out both missing and
    // extra keys. A blank field still needs its entry in the form.
    if (form.size() != std::ssize(identityFields()) || !std::ranges::all_of(identityFields(), isReviewed))
        throw Error::format(u"Alla fält måste granskas."_s);

    // The link keys are set to null explicitly, so that the request carries them instead of
    // leaving them out.
    Json values = Json::object();
    for (const QString& key : linkKeys())
        values.set(key, nullptr);
    for (const IdentityField& field : identityFields())
        values.set(field.key, fieldValue(field, form.value(field.key)));

    if (values["name"].isNull())
        throw Error::format(u"Namn krävs."_s);
    // Both may be null or both set. A value of 10 without a unit is refused, as is a unit without
    // a value.
    if (values["value_number"].isNull() != values["value_unit"].isNull())
        throw Error::format(u"Värde och enhet måste anges tillsammans."_s);
    return values;
}

} // namespace dizur
