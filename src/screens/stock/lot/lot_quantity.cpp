/*
 * Builds the minus, count and plus of a lot's page in one of two forms, chosen by whether the
 * model holds an offline copy. Online, the buttons book through the model and the count is read
 * through callbacks, so it follows each booking. Offline, the figures are fixed when the row is
 * built, and the buttons hand over to the callbacks in the offline data.
 */
#include "screens/stock/lot/lot_quantity.h"

#include "screens/stock/lot/lot_model.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/stock_booking.h"

namespace dizur {
namespace {

Task<> setQuantity(Surface& page, LotModel& model)
{
    // A cancelled question gives no value, and nothing is booked.
    if (const std::optional<qint64> quantity = co_await askQuantity(page, model.quantity()))
        co_await model.setQuantity(*quantity);
}

View onlineControl(Surface& page, LotModel& model)
{
    // Makes one action per step: adjusting(-1) takes a piece, adjusting(1) adds one.
    const auto adjusting = [&model](qint64 delta) {
        return [&model, delta] { return model.report(model.adjustQuantity(delta)); };
    };
    const auto hasAny = [&model] { return model.quantity() != 0; };
    return row({
        tonalIconButton(Icon::Remove, u"Ta bort 1"_s, adjusting(-1)).enabledWhen(hasAny),
        outlinedButton([&model] { return intText(model.quantity()) + u" st"_s; },
            [&page, &model] { return model.report(setQuantity(page, model)); }),
        tonalIconButton(Icon::Add, u"Lägg till 1"_s, adjusting(1)),
    });
}

View offlineControl(Route& page, const LotModel& model)
{
    // The callback is copied into the action, and the page closes before it runs.
    const auto handingOverTo = [&page](std::function<void()> browser) {
        return [&page, browser] {
            page.close();
            browser();
        };
    };
    // The chip and the tooltip can differ: with 6 synced and 2 withdrawn in the queue, the chip
    // says 4 and the tooltip 6.
    return row({
        tonalIconButton(Icon::Remove, u"Registrera uttag i offlinekö"_s, handingOverTo(model.offline()->onWithdraw))
            .enabledWhen(model.quantity() > 0),
        panel(chip(intText(model.quantity()) + u" st (preliminärt)"_s))
            .tooltip(u"Senast synkat: "_s + intText(model.lot().quantity()) + u" st"_s),
        tonalIconButton(Icon::Add, u"Registrera påfyllning i offlinekö"_s, handingOverTo(model.offline()->onDeposit)),
    });
}

} // namespace

View lotQuantityControl(Route& page, LotModel& model)
{
    return model.offline() ? offlineControl(page, model) : onlineControl(page, model);
}

} // namespace dizur
