/*
 * Builds the sets of callbacks through which a lot's identity is previewed, corrected or restored
 * on the server, together with access to the lot's pictures. Checked calls first confirm that the
 * settings they were made for are still the current ones, so a page left open across a change of
 * server or account does not write to the wrong place. For rows of an audit, a guard also reads
 * the review status again and compares it with the one the user saw, both before a correction is
 * offered and before it is sent.
 */
#include "screens/review/identity_operations.h"

#include "core/lists.h"
#include "models/review/inventory_identity_review.h"
#include "services/account/settings_service.h"

namespace dizur {
namespace {

using Form = InventoryIdentityCorrection::Form;
using Review = InventoryIdentityReview;

CheckedApi checkedApi(const AppSettings& settings, const QString& refusal)
{
    // The check runs each time the returned function is called, not when it is made. Code should
    // therefore call it anew for every request instead of keeping the service it gives.
    return [=] {
        SettingsService::requireCurrent(settings, refusal);
        return ApiService(settings);
    };
}

CheckedApi lotPageApi(const AppSettings& settings)
{
    return checkedApi(settings, u"Server eller konto har ändrats. Läs om lagret."_s);
}

} // namespace

LotImages LotImages::of(const CheckedApi& api, Id lotId)
{
    // The service is asked for inside each callback, so any check built into it is repeated for
    // every picture request.
    return {
        .list = [=] { return api().stock().listInventoryImages(lotId); },
        .file = [=](Id image) { return api().stock().inventoryImageBytes(lotId, image); },
        .thumbnail = [=](Id image) { return api().stock().inventoryImageBytes(lotId, image, true); },
    };
}

CorrectionOperations CorrectionOperations::ofLot(const AppSettings& settings, Id lotId, Id componentId)
{
    // The preview and the pictures use this service directly; only applying the correction goes
    // through the account check.
    const ApiService api(settings);
    const auto apply = [checked = lotPageApi(settings)](Json preview, Form form, IdentityConsent consent) {
        return checked().identity().applyInventoryIdentitySplit(preview, form, consent);
    };
    return {
        .lotId = lotId,
        .componentId = componentId,
        .loadPreview = [=] { return api.identity().previewInventoryIdentitySplit(lotId, componentId); },
        .applyCorrection = apply,
        .images = LotImages::of([api] { return ApiService(api); }, lotId),
    };
}

HistoryOperations HistoryOperations::ofLot(const AppSettings& settings, Id lotId, Id componentId)
{
    // Unlike the correction above, every callback here goes through the check, the reads included.
    const CheckedApi api = lotPageApi(settings);
    const auto apply = [api](Json history, Json preview, IdentityConsent consent) {
        return api().identity().applyInventoryIdentityUndo(history, preview, consent);
    };
    return {
        .lotId = lotId,
        .componentId = componentId,
        .loadHistory = [=] { return api().identity().inventoryIdentityHistory(lotId, componentId); },
        .previewUndo = [=](Json history) { return api().identity().previewInventoryIdentityUndo(history); },
        .applyUndo = apply,
        .images = LotImages::of(api, lotId),
    };
}

AuditGuard::AuditGuard(const AppSettings& settings)
    : m_api(checkedApi(settings, u"Server eller konto har ändrats. Stäng och öppna lagret igen."_s)),
      m_ownerId(settings.workshopId())
{
}

Task<QHash<Id, Json>> AuditGuard::read(JsonList rows) const
{
    const Json reply = co_await m_api().review().inventoryIdentityReviewStatus(m_ownerId, mapped(rows, Review::anchor));
    // The account may have changed while the reply was on its way, so it is checked again before
    // the reply is used.
    checkAccount();
    co_return Review::validateStatus(reply, m_ownerId, rows);
}

Task<CorrectionOperations> AuditGuard::correctionOf(AuditRow row, AuditStatus shown) const
{
    // Comes first, so no correction is offered for a row whose status has changed since it was
    // shown.
    co_await requireUnchanged(row, shown);
    const Id componentId = Review::correctionAnchor(row, shown)["original_component_id"].asInt();
    // The callbacks hold a pointer to this guard along with copies of the row and status, so the
    // guard must outlive the operations it returns.
    const auto send = [=, this](Json preview, Form form, IdentityConsent consent) {
        return apply(row, shown, preview, form, consent);
    };
    co_return CorrectionOperations{
        .lotId = row.lotId(),
        .componentId = componentId,
        .loadPreview = [=, this] { return loadPreview(row, shown, componentId); },
        .applyCorrection = send,
        .images = images(row.lotId()),
    };
}

Task<> AuditGuard::requireUnchanged(AuditRow row, AuditStatus shown) const
{
    // Only this one row is asked for. If the answer had no entry for the lot, the comparison would
    // get an empty value instead of a status.
    const QHash<Id, Json> now = co_await read(JsonList{row.json()});
    Review::checkSameStatus(row, shown, now.value(row.lotId()));
}

Task<Json> AuditGuard::loadPreview(AuditRow row, AuditStatus shown, Id componentId) const
{
    // The preview is compared with the row first, and then the status is read once more, because
    // it may have changed while the preview was being made.
    const Json preview = co_await m_api().identity().previewInventoryIdentitySplit(row.lotId(), componentId);
    Review::checkPreview(Review::correctionAnchor(row, shown), preview);
    co_await requireUnchanged(row, shown);
    co_return preview;
}

Task<Json> AuditGuard::apply(AuditRow row, AuditStatus shown, Json preview, Form form, IdentityConsent consent) const
{
    // The checks that need no server come first and the fresh status last, just before the write,
    // to keep the time in which something may change short. The final m_api() call checks the
    // account once more after that wait. A failed check has to throw, since none of them returns a
    // result that is tested here.
    checkAccount();
    Review::checkPreview(Review::correctionAnchor(row, shown), preview);
    co_await requireUnchanged(row, shown);
    co_return co_await m_api().identity().applyInventoryIdentitySplit(preview, form, consent);
}

} // namespace dizur
