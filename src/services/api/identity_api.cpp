/*
 * Previews and applies a change of one lot's identity, and the undo of such a change. Both go in
 * two steps: a preview is read, and the caller hands it back with the user's consent to have it
 * applied. The apply methods validate that preview again before they post, and send its revision
 * and epoch along. All requests are built in identityCorrectionRequest(), and both changes are
 * posted through apply().
 */
#include "services/api/identity_api.h"

#include "core/text.h"
#include "models/review/inventory_identity_history.h"

namespace dizur {
namespace {

using Correction = InventoryIdentityCorrection;

void requireMode(const Json& preview, QStringView mode)
{
    if (Correction::mode(preview) != mode)
        throw Error::format(u"Fel korrigeringsläge."_s);
}

/// The trimmed reason.
QString requireConsent(const Json& preview, const IdentityConsent& consent)
{
    // The consent can't make up for a preview that isn't marked eligible: both must hold, and
    // either failure gives the same error.
    if (!preview["eligible"].isTrue() || !consent.isComplete())
        throw Error::state(u"Granskning och motivering krävs."_s);
    return trim(consent.reason);
}

} // namespace

bool IdentityConsent::isComplete() const
{
    // The length counts after trimming, so 500 characters with spaces around them pass and 501
    // don't.
    return changeConfirmed && queuesChecked && !isBlank(reason) && trim(reason).size() <= maxReasonLength;
}

Task<Json> IdentityApi::previewInventoryIdentitySplit(Id lot, Id component) const
{
    const ApiRequest splitRequest = identityCorrectionRequest("GET", lot, "identity-split/preview");
    const ApiRequest singleRequest = identityCorrectionRequest("GET", lot, "identity-correction/preview");

    const Json split = Correction::validatePreview(co_await splitRequest.object(), lot, component);
    requireMode(split, u"split");
    // The split preview is the answer unless the lot shares its component with no other: just one
    // id in shared_lot_ids, and the blocker not_shared. With two ids, or one id without that
    // blocker, it is returned as it is, other blockers included.
    if (split["shared_lot_ids"].size() != 1 || !split["blockers"].texts().contains(u"not_shared"))
        co_return split;

    const Json single = co_await singleRequest.object();
    requireMode(single, u"single");
    co_return Correction::validatePreview(single, lot, component);
}

Task<Json> IdentityApi::applyInventoryIdentitySplit(Json preview, Correction::Form form, IdentityConsent consent) const
{
    // Validated anew, as the preview has been in the caller's hands since it was read. The ids it
    // is held against are its own.
    Correction::validatePreview(preview, preview["lot_id"].asInt(), preview["component_id"].asInt());
    const QString reason = requireConsent(preview, consent);
    const Json metadata = Correction::metadata(form);
    const Json body = Json::object({{"expected_revision", preview["revision"]}, {"metadata", metadata},
        {"reason", reason}, {"confirmed_individual_identity", true}, {"confirmed_queues_checked", true}});
    // The mode chosen at the preview decides the endpoint, so a correction in place is never
    // posted as a split.
    const char* step = Correction::mode(preview) == u"single" ? "identity-correction" : "identity-split";
    co_return Correction::validateResult(co_await apply(preview, step, body), preview, metadata);
}

Task<Json> IdentityApi::inventoryIdentityHistory(Id lot, Id component) const
{
    const Json history = co_await identityCorrectionRequest("GET", lot, "identity-history").object();
    co_return InventoryIdentityHistory::history(history, lot, component);
}

Task<Json> IdentityApi::previewInventoryIdentityUndo(Json history) const
{
    const Id lot = history["lot_id"].asInt();
    const Json preview = co_await identityCorrectionRequest("GET", lot, "identity-undo/preview").object();
    co_return InventoryIdentityHistory::preview(preview, history);
}

Task<Json> IdentityApi::applyInventoryIdentityUndo(Json history, Json preview, IdentityConsent consent) const
{
    // Run for its check alone: a preview that doesn't fit this history stops here, before anything
    // is posted.
    InventoryIdentityHistory::preview(preview, history);
    const QString reason = requireConsent(preview, consent);
    const Json body = Json::object({{"audit_id", preview["audit_id"]}, {"expected_revision", preview["revision"]},
        {"reason", reason}, {"confirmed_restore_previous_values", true}, {"confirmed_queues_checked", true}});
    co_return InventoryIdentityHistory::result(co_await apply(preview, "identity-undo", body), preview);
}

ApiRequest IdentityApi::identityCorrectionRequest(const QByteArray& verb, Id lot, const QByteArray& step) const
{
    if (lot < 1)
        throw Error::argument(u"Ogiltig lagerpost."_s);
    // After a failed preview, a new one is enough. The other steps include the posts, where a
    // failure doesn't prove that the lot is unchanged, so the user is told to look at it first.
    const QString advice =
        step.endsWith("/preview") ? u"Ny förhandsgranskning krävs."_s : u"Kontrollera lagerposten innan nytt försök."_s;
    const QByteArray path = "/api/inventory/{}/" + step;
    return ApiRequest(m_baseUrl, verb, path, {lot})
        .ownConnection(verb == "GET" ? 20s : 90s)
        .noRedirects()
        .noRefresh()
        .utf8()
        .statusFailure(u"Identitetskorrigering: HTTP "_s, u". "_s + advice);
}

Task<Json> IdentityApi::apply(const Json& preview, const QByteArray& step, const Json& body) const
{
    // The lot is taken from the preview, not from a parameter, so that the post can't go to
    // another lot than the one previewed.
    return identityCorrectionRequest("POST", preview["lot_id"].asInt(), step)
        .header("X-Inventory-Epoch", preview["server_epoch"].asString())
        .body(body)
        .object();
}

} // namespace dizur
