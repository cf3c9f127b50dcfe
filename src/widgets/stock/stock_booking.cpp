/*
 * Books changes of quantity in the store that the settings select, reads a lot from it and asks
 * the user for a new count. askQuantity() gives a whole count but bookStockChange() takes a
 * difference: to go from 10 to 12, the delta is 2.
 */
#include "widgets/stock/stock_booking.h"

#include "models/stock/stock_quantity.h"
#include "services/local/workshop_store.h"
#include "widgets/kit/kit.h"
#include "widgets/stock/project_consumption.h"

namespace dizur {

Task<StockLot> bookStockChange(const AppSettings& settings, Id lotId, qint64 delta)
{
    const auto store = WorkshopStore::of(settings);
    // The target is read once, so the id and the purpose text that are sent belong to the same
    // project.
    if (const auto target = ProjectConsumptionContext::target(settings))
        return store->adjustInventory(lotId, delta, target->id, target->purposeText(delta));
    return store->adjustInventory(lotId, delta);
}

Task<StockLot> storedLot(const AppSettings& settings, Id lotId)
{
    std::optional<StockLot> lot = co_await WorkshopStore::of(settings)->getInventory(lotId);
    if (!lot)
        throw Error(u"Lagerposten finns inte"_s);
    co_return std::move(*lot);
}

Task<std::optional<qint64>> askQuantity(Surface& opener, qint64 shown, QString helper)
{
    // A local of the coroutine, so the field and isValid can refer to it for as long as the dialog
    // is awaited.
    QString typed = intText(shown);
    // The button waits for a count that a lot can hold; nothing is said meanwhile.
    const auto isValid = [&typed] { return isPieceCount(typed, 0); };
    const bool accepted = co_await ask(opener,
        {
            .title = u"Ändra lagersaldo"_s,
            .content = textField(u"Nytt antal"_s, typed).helper(helper).selectsOnFocus().autofocus(),
            .accept = u"Sätt saldo"_s,
            .canAccept = isValid,
            .acceptsOnEnter = true,
            .width = 420,
        });
    co_return accepted ? parseInteger(typed) : std::nullopt;
}

} // namespace dizur
