/*
 * Draws the project's stock movements as a list of cards over workspace.consumption, in an online
 * and a read-only form. Online, a summary card comes first and a card for stock taken has a button
 * that starts returnConsumption; offline, a card shows just a name and details. The sums and the
 * units still out come from consumptionTotals, not from the single rows.
 */
#include "screens/projects/consumption/consumption_view.h"

#include "screens/projects/consumption/consumption_return.h"
#include "screens/projects/project_views.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

View summaryCard(const ConsumptionSummary& summary)
{
    const View figures = wrap({
        chip(u"Känd materialkostnad: "_s + formatSek(summary.knownCost), Icon::Payments),
        onlyIf(summary.unitsWithoutCost > 0,
            chip(intText(summary.unitsWithoutCost) + u" st utan inköpskostnad"_s, Icon::HelpOutline)),
    });
    return titledCard(u"Förbrukat i projektet"_s, {figures});
}

View amount(ProjectWorkspace& workspace, const ConsumptionRow& movement)
{
    const std::optional<double> cost = movement.cost();
    // A return has no button, and its cost is shown with a minus sign: 50 becomes the formatted
    // sum with '-' before it. The 48 to the right leaves room where the other cards have their
    // button.
    if (!movement.isTaken())
        return padded({0, 0, 48, 0}, text(cost ? u'-' + formatSek(*cost) : u"återfört"_s).muted());
    const auto putBack = [&workspace, movement] { return returnConsumption(workspace, movement); };
    // Asked of the whole lot, since returns count against the lot and not against this row: 5
    // taken and 5 put back leave 0, which disables the button.
    const auto stillOut = [&workspace, lot = movement.lotId().value_or(0)] {
        return workspace.consumptionTotals().stillOut.value(lot) > 0;
    };
    return row({
        cost ? text(formatSek(*cost)).bold() : text(u"kostnad ?"_s).muted(),
        iconButton(Icon::Undo, u"Återför till lagret"_s, putBack).enabledWhen(stillOut).disabledWhen(workspace.busy),
    });
}

View movementCard(ProjectWorkspace& workspace, const ConsumptionRow& movement)
{
    const QString verb = movement.isTaken() ? u"Förbrukat "_s : u"Återfört "_s;
    return listRow(verb + intText(movement.quantity()) + u" st · "_s + movement.name())
        .subtitle(movement.details())
        .leading(movement.isTaken() ? Icon::RemoveCircleOutline : Icon::Undo)
        .trailing(amount(workspace, movement))
        .asCard();
}

} // namespace

View consumptionView(ProjectWorkspace& workspace)
{
    if (!workspace.isServer())
        return emptyState(Icon::CloudOff, u"Projektförbrukning kräver serverläge."_s);
    const View hint = text(u"Inga lageruttag är kopplade till projektet ännu. Aktivera “Till projekt” i "
                           "komponent-/lagervyn och välj detta projekt innan du gör uttag."_s);
    const auto movementRow = [&](const ConsumptionRow& movement) { return movementCard(workspace, movement); };
    // The header is rebuilt when the revision changes, so a change to the consumption must come
    // with a new revision for the sums to follow.
    return virtualList(&workspace.consumption, movementRow)
        .contentWidth(projectContentWidth)
        .header(rebuildOn(
            [&] { return workspace.revision(); }, [&] { return summaryCard(workspace.consumptionTotals().summary); }))
        .empty(column({card(hint)}));
}

View offlineConsumptionView(ProjectWorkspace& workspace)
{
    const auto movementRow = [](const ConsumptionRow& movement) {
        return listRow(movement.name()).subtitle(movement.offlineDetails()).asCard();
    };
    return virtualList(&workspace.consumption, movementRow)
        .contentWidth(projectContentWidth)
        .header(title(u"Förbrukat – lokal läskopia"_s));
}

} // namespace dizur
