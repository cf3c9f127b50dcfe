/*
 * Sends stock changes and journal entries that were queued offline, and sorts the server's
 * refusals by what the caller can do about them. The withdrawal and the deposit start from the
 * same body and pass through one helper, which sets the time limit and turns some refusals into a
 * demand for review. The journal entry is sent without that helper and has its own answer to a
 * conflict.
 */
#include "services/api/offline_api.h"

namespace dizur {
namespace {

Json bodyOf(const OfflineBooking& booking)
{
    // A null snapshot leaves `expected_inventory` out of the body instead of sending it as null.
    return Json::object({{"client_id", booking.clientId}, {"lot_id", booking.lotId}, {"quantity", booking.quantity}})
        .setUnlessNull("expected_inventory", booking.expectedInventory);
}

Task<Json> book(ApiRequest request, const QString& reviewText, const QString& failureText)
{
    // Captures by value: the answer arrives after book() has returned, when the caller's temporary
    // text is gone.
    const auto review = [=](const HttpAnswer& answer) {
        throw OfflineInventoryReviewRequired(errorText(answer, reviewText));
    };
    return request.timeout(20s).on({404, 409, 422}, review).fallback(failureText, Error::Kind::State).object();
}

} // namespace

Task<Json> OfflineApi::submitOfflineInventoryWithdrawal(const OfflineBooking& booking, std::optional<Id> project) const
{
    return book(post("/api/offline-inventory/withdrawal")
                    .body(bodyOf(booking).set("purpose_text", booking.purpose).set("project_id", project)),
        u"Uttaget måste granskas innan det kan bokföras."_s, u"Kunde inte kvittera offlineuttaget."_s);
}

Task<Json> OfflineApi::submitOfflineInventoryDeposit(const OfflineBooking& booking, const QString& reasonCode) const
{
    // A missing purpose goes as an empty text here, while the withdrawal passes the optional on as
    // it is.
    return book(post("/api/offline-inventory/deposit")
                    .body(bodyOf(booking)
                            .set("reason_code", reasonCode)
                            .set("purpose_text", booking.purpose.value_or(QString()))),
        u"Påfyllningen måste granskas innan den bokförs."_s, u"Kunde inte kvittera offlinepåfyllningen."_s);
}

Task<Json> OfflineApi::appendOfflineProjectLog(
    Id project, const QString& clientId, Timestamp createdAt, const QString& entryType, const QString& text) const
{
    return post("/api/projects/{}/log/offline", {project})
        .body({{"client_id", clientId}, {"client_created_at", createdAt.toUtc().iso()}, {"entry_type", entryType},
            {"text", text}})
        .on({409},
            [](const HttpAnswer& answer) { throw Error::state(u"Journal-ID-konflikt (409): "_s + answer.text()); })
        .fallback(u"Kunde inte synkronisera offlinejournalen"_s)
        .object();
}

} // namespace dizur
