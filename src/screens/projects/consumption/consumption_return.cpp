#include "screens/projects/consumption/consumption_return.h"

#include "widgets/kit/kit.h"
#include "widgets/stock/count_change.h"

namespace dizur {
namespace {

Task<std::optional<qint64>> askQuantity(Surface& page, ConsumptionRow row, qint64 limit)
{
    QString typed = intText(limit);
    const auto isValid = [&] {
        const qint64 quantity = parseInteger(typed).value_or(0);
        return quantity >= 1 && quantity <= limit;
    };
    // The button waits for a count within the label's range, and nothing is said meanwhile.
    const bool accepted = co_await ask(page,
        {.title = u"Återför till lagret"_s,
            .message = u"Hur många av "_s + row.name(u"komponenten"_s) + u" ska återföras?"_s,
            .content = textField(u"Antal (1–"_s + typed + u')', typed).selectsOnFocus().autofocus(),
            .accept = u"Återför"_s,
            .canAccept = isValid,
            .acceptsOnEnter = true});
    co_return accepted ? parseInteger(typed) : std::nullopt;
}

} // namespace

Task<> returnConsumption(ProjectWorkspace& workspace, ConsumptionRow row)
{
    if (!workspace.isServer() || !row.isTaken() || !row.lotId())
        co_return;
    // What earlier returns put back to the lot cannot go back a second time.
    const qint64 limit = std::min(row.quantity(), unitsStillOut(workspace.consumption, *row.lotId()));
    if (limit < 1)
        co_return;
    const std::optional<qint64> quantity = co_await askQuantity(workspace.page, row, limit);
    if (!quantity)
        co_return;
    const auto busy = workspace.busy.hold();
    // Another computer may have returned some of them since the list was read: what is out is read again just
    // before sending, and only that goes back.
    const auto stored =
        records<ConsumptionRow>(co_await workspace.api().projects().listProjectConsumption(workspace.projectId()));
    const qint64 returned = std::min(*quantity, std::min(row.quantity(), unitsStillOut(stored, *row.lotId())));
    if (returned < 1) {
        co_await workspace.load();
        workspace.page.showMessage(u"Ingenting återfördes: enheterna har redan återförts till lagret."_s);
        co_return;
    }
    const QString purpose = u"Återfört från projekt: "_s + workspace.project["title"].text(u"Projekt"_s);
    auto change = workspace.api().stock().adjustInventory(*row.lotId(), returned, workspace.projectId(), purpose);
    const auto reload = [&workspace] { return workspace.load(); };
    const auto describe = [](const Error& error) { return u"Kunde inte återföra: "_s + error.text(); };
    if (!co_await changeCount(workspace.page, std::move(change), reload, describe))
        co_return;
    co_await workspace.load();
    workspace.page.showMessage(returned == *quantity ? intText(returned) + u" st återförda till lagret."_s
                                                     : intText(returned) + u" st återförda till lagret; "_s
                + intText(*quantity - returned) + u" st hade redan återförts."_s);
}

} // namespace dizur
