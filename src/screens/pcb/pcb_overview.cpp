/*
 * Shows the boards of the workspace as cards, under a heading with a button for adding another.
 * The list asks the workspace for its boards through a function, and each card works on its own
 * copy of a board. A tap opens the board, while the calibrate button opens it in the overlay view
 * and goes on to calibration.
 */
#include "models/pcb/pcb_alignment.h"
#include "screens/pcb/pcb_context.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

QString contentsLine(const PcbBoard& board)
{
    // A board with a front photo alone and three readings gives "✓ Ovansida · – Undersida · 3
    // mätningar".
    const auto mark = [&](PcbSide side) { return board.photo(side) ? u"✓"_s : u"–"_s; };
    return mark(PcbSide::Front) + u" Ovansida · "_s + mark(PcbSide::Back) + u" Undersida · "_s
        + intText(board.measurementCount()) + u" mätningar"_s;
}

View boardCard(PcbContext& pcb, const PcbBoard& board)
{
    // The front photo is preferred and the back one stands in for it. A board with neither still
    // gets a card.
    const QString photo = board.photo(PcbSide::Front).value_or(board.photo(PcbSide::Back).value_or(QString()));
    const bool canCalibrate = hasCalibrationPhotos(board);
    const QString status = canCalibrate ? PcbAlignment::fromBoard(board).statusText() : u"Behöver foto av båda sidor"_s;
    // Taps are ignored while the workspace is busy, so the open board does not change under a
    // running task. The board is captured by value because the handler outlives this call.
    const auto open = [&pcb, board] {
        if (!pcb.workspace.isBusy())
            pcb.workspace.selectBoard(board);
    };
    // The board must be selected first: calibrate() is not told which board is meant.
    const auto calibrate = [&pcb, board] {
        pcb.workspace.selectBoard(board, PcbView::Overlay);
        return pcb.boards.calibrate();
    };
    return card()
        .padding(12)
        .named(board.name())
        .onTap(open)
        .of(column().gap(4).of({
            picture(PictureSource::file(photo)).placeholder(Icon::DeveloperBoard).radius(8).height(170),
            title(board.name()).lines(1),
            caption(contentsLine(board)).lines(1),
            row().height(32).of({
                caption(status).color(canCalibrate ? Tone::Secondary : Tone::Outline).lines(1).grow(),
                onlyIf(canCalibrate, textButton(u"Kalibrera"_s, Icon::Tune, calibrate).dense()),
            }),
        }));
}

} // namespace

View pcbOverview(PcbContext& pcb)
{
    return column().gap(0).of({
        row()
            .padding({16, 12, 16, 0})
            .of({
                heading(u"Apparatöversikt"_s).grow(),
                filledButton(u"Lägg till kretskort"_s, Icon::PhotoCamera, [&pcb] { return pcb.boards.addBoard(); })
                    .disabledWhen(pcb.busy()),
            }),
        virtualList(
            [&pcb] { return pcb.workspace.boards(); }, [&pcb](const PcbBoard& board) { return boardCard(pcb, board); })
            .columns(280)
            .gap(12)
            .empty(emptyState(
                Icon::DeveloperBoard, u"Inga kretskort ännu. Börja med kameran eller importera fotografier."_s)),
    });
}

} // namespace dizur
