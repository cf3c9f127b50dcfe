/*
 * Lays out the board page from top to bottom: toolbars, the photo area with a floating hint, and a
 * panel of past readings. Everything shown is computed from the shared workspace through lambdas,
 * so a change of tool, mode or open board reaches the page without calls between its parts.
 * Tapping a reading opens the history of its pair of points.
 */
#include "screens/pcb/pcb_context.h"
#include "screens/pcb/pcb_history_dialogs.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

QString modeHint(const PcbWorkspace& workspace)
{
    // An empty text is what hides the hint, so no separate flag has to be kept in step.
    if (workspace.toolbarMode() != PcbToolbarMode::Full || workspace.tool() == PcbTool::None)
        return {};
    if (workspace.tool() == PcbTool::SelectPoint)
        return u"Punktläge: klicka på en befintlig punkt eller skapa en ny på bilden. Punkten sparas utan att något mätvärde krävs."_s;
    // With one point picked this reads "Markera A och B (1/2 valda)".
    return u"Markera A och B ("_s + intText(workspace.picks.size())
        + u"/2 valda). Du kan byta bildläge mellan A och B eller välja redan sparade punkter."_s;
}

View historyRow(PcbContext& pcb, const PcbMeasurement& reading)
{
    return listRow(displayPcbReading(reading) + u" · "_s + reading.method())
        .dense()
        .leading(Icon::Timeline)
        .subtitle(reading.power() + u" · "_s + reading.time() + u' ' + reading.note())
        .onTap([&pcb, a = reading.pointA(), b = reading.pointB()] {
            // The two points are copied into the lambda because the reading is only a reference.
            // The board is fetched at the tap, so the history shows its state at that time.
            return openPairHistory(pcb.screen, pcb.workspace.openBoard(), a, b);
        });
}

View historyPanel(PcbContext& pcb)
{
    // Shared ownership, because newestFirst is copied into both the headline and the list: all
    // copies then use one memo, and it lives as long as any of them.
    const auto memo = std::make_shared<Memo<PcbBoard, QList<PcbMeasurement>>>();
    const auto newestFirst = [&pcb, memo] {
        const PcbBoard board = pcb.workspace.openBoard();
        return memo->get(board, [&] {
            // Reversed on a local copy, so the board's own order is untouched. Readings 1, 2, 3
            // are listed as 3, 2, 1.
            auto readings = board.regularMeasurements();
            std::ranges::reverse(readings);
            return readings;
        });
    };
    const auto headline = [newestFirst] {
        return u"Mäthistorik · "_s + intText(newestFirst().size()) + u" mätningar"_s;
    };
    return column().gap(0).height(155).of({
        divider(),
        padded({12, 6, 12, 2}, text(headline).medium()),
        virtualList(newestFirst, [&pcb](const PcbMeasurement& reading) { return historyRow(pcb, reading); })
            .gap(0)
            .padding({4, 0})
            .empty(emptyState(Icon::None, u"Välj Mätläge och markera två punkter för första mätningen."_s)),
    });
}

/// Floats over the photo and lets clicks through, so that a hint that comes and goes never moves the photo.
View hintOverPhoto(PcbWorkspace& workspace)
{
    // The same function gives both the text and the visibility, so an empty card cannot appear.
    const auto hint = [&workspace] { return modeHint(workspace); };
    const View line = padded(8, card(text(hint).medium()).padding({12, 6})).align(Qt::AlignHCenter | Qt::AlignBottom);
    line.widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view(line).maxWidth(640).visibleWhen([hint] { return !hint().isEmpty(); });
}

} // namespace

View pcbBoardPage(PcbContext& pcb)
{
    PcbWorkspace& workspace = pcb.workspace;
    return column().gap(0).of({
        column()
            .gap(4)
            .padding({12, 4, 12, 6})
            .of({
                // In a narrow panel the full toolbar would leave no room for the photo.
                scrollable(pcbToolbar(pcb)).padding(0).maxHeight(210),
                when([&] { return workspace.quickScan().has_value(); }, [&pcb] { return pcbQuickToolbar(pcb); }),
            }),
        divider(),
        stack({pcbViewArea(pcb), hintOverPhoto(workspace)}).grow(),
        view(historyPanel(pcb)).visibleWhen([&] {
            // Needs the full toolbar and no quick mode; otherwise the photo area gets the panel's
            // height.
            return workspace.toolbarMode() == PcbToolbarMode::Full && !workspace.quick;
        }),
    });
}

} // namespace dizur
