/*
 * Carries out the changes to a board's photos and calibration, from the question to the user to
 * the stored board. Each operation takes a board from the workspace, awaits a dialog, picker or
 * file copy, and ends in the workspace's persist. Since the user can go on working during those
 * waits, the operations that replace a photo or calibrate fetch the board again by id before
 * changing it. File copying and the saving that follows it run under the workspace's fileWork
 * flag.
 */
#include "screens/pcb/pcb_board_actions.h"

#include "core/files.h"
#include "platform/pickers.h"
#include "screens/pcb/new_pcb_dialog.h"
#include "screens/pcb/pcb_camera_capture_dialog.h"
#include "screens/pcb/pcb_history_dialogs.h"
#include "screens/pcb/pcb_overlay_calibration_dialog.h"

namespace dizur {

Task<> PcbBoardActions::addBoard()
{
    // The photos are copied before the form closes, so that one that cannot be keeps the form as it was filled in.
    const auto board = co_await m_screen.open<NewPcbDialog>([this](BoardDraft draft) { return boardFrom(draft); });
    if (!board)
        co_return;
    // The hold taken in boardFrom ended when that returned, before the form closed, so saving
    // takes its own.
    const auto busy = m_workspace.fileWork.hold();
    co_await m_workspace.persist(*board);
    m_workspace.selectBoard(*board);
}

Task<PcbBoard> PcbBoardActions::boardFrom(BoardDraft draft)
{
    const auto busy = m_workspace.fileWork.hold();
    const PcbRepository repository = m_workspace.repository();
    const Timestamp now = nowLocal();
    PcbBoard board = PcbBoard::create(newUuid(), draft.name, now);
    for (const PcbSide side : {PcbSide::Front, PcbSide::Back}) {
        // Both the current photo and the replaced ones are copied under the new board's id, the
        // latter in the order they were chosen.
        const BoardDraft::Side chosen = draft.side(side);
        if (chosen.path)
            board.setPhoto(side, co_await repository.copyPhoto(*chosen.path, board.id(), side));
        for (const QString& earlier : chosen.history) {
            // An earlier photo whose file has gone is passed over, so it cannot stop the board
            // from being made. The current photo has no such check: failing to copy it ends the
            // whole creation with an error.
            if (fileExists(earlier))
                board.addToPhotoHistory(side, (co_await repository.copyPhoto(earlier, board.id(), side)).path, now);
        }
    }
    co_return board;
}

Task<> PcbBoardActions::addMissingPhoto(PcbSide side)
{
    const PcbBoard board = m_workspace.openBoard();
    const auto source = co_await obtainPhoto(board, side);
    // Nothing was chosen, or the screen went away during the wait and there is nowhere left to ask
    // or report.
    if (!source || !m_screen.isShown())
        co_return;
    // Asks only when an existing photo is replaced and points or landmarks were placed on the
    // board. A first photo for an empty side goes in without a question.
    const bool movesPoints = board.photo(side) && (board.pointCount() > 0 || !board.landmarks().isEmpty());
    if (movesPoints
        && !co_await confirm(m_screen, u"Byta kretskortsbild?"_s,
            u"Bilden sparas i historiken och dina mätpunkter behålls. Men gamla bildkoordinater kan hamna fel på ett nytt foto. Genomlysningens kalibrering nollställs och behöver göras om."_s,
            u"Byt bild"_s))
        co_return;
    co_await replacePhoto(board.id(), side, *source, u"Kunde inte spara foto: "_s);
}

Task<std::optional<QString>> PcbBoardActions::obtainPhoto(PcbBoard board, PcbSide side)
{
    const QList<Option<bool>> sources{
        {true, u"Fotografera"_s, Icon::PhotoCamera}, {false, u"Importera bild"_s, Icon::FolderOpen}};
    const auto withCamera = co_await choose(m_screen, {}, sources, ChoiceStyle::Sheet);
    // Two levels of answer: no value means the choice was dismissed, while a value of false means
    // import.
    if (!withCamera)
        co_return std::nullopt;
    if (!*withCamera)
        co_return co_await Pickers::get().pickImage();
    // The opposite side's photo serves as the guide when this side is photographed.
    const auto otherPhoto = board.photo(side == PcbSide::Front ? PcbSide::Back : PcbSide::Front);
    const PcbPhotoPaths taken = co_await PcbCameraCaptureDialog::capture(&m_screen, otherPhoto, {side});
    co_return taken.contains(side) ? std::optional(taken.value(side)) : std::nullopt;
}

Task<> PcbBoardActions::photoHistory(PcbSide side)
{
    const PcbBoard board = m_workspace.openBoard();
    if (const auto chosen = co_await chooseEarlierPhoto(&m_screen, board, side))
        co_await replacePhoto(board.id(), side, *chosen, u"Kunde inte återställa bilden: "_s);
}

Task<> PcbBoardActions::replacePhoto(QString boardId, PcbSide side, QString source, QString failurePrefix)
{
    const auto busy = m_workspace.fileWork.hold();
    try {
        const PhotoCopy copy = co_await m_workspace.repository().copyPhoto(source, boardId, side);
        // Fetched after the copy, so that changes made to the board while the file was copied are
        // not overwritten by an older state.
        PcbBoard board = m_workspace.board(boardId);
        // A missing file in the history would stop every later sync.
        if (hasPhotoFile(board, side))
            board.addToPhotoHistory(side, *board.photo(side), nowLocal());
        // Comes after the history entry, because until here board.photo(side) is still the old
        // photo.
        board.setPhoto(side, copy);
        co_await m_workspace.persist(board);
        // Another board may have been opened during the copy; its view is then left alone.
        if (m_workspace.isOpen(boardId))
            m_workspace.setView(viewOf(side));
    } catch (const Error& error) {
        m_screen.showMessage(failurePrefix + error.message());
    }
}

Task<> PcbBoardActions::calibrate()
{
    PcbBoard board = m_workspace.openBoard();
    if (!board.hasBothPhotos())
        co_return;
    const auto draft = co_await m_screen.open<PcbOverlayCalibrationDialog>(m_photos, board, m_workspace.overlayOpacity);
    if (!draft)
        co_return;
    // The dialog worked on an earlier copy. Only the calibration is carried over to the current
    // board, so other changes made meanwhile survive.
    board = m_workspace.board(board.id());
    board.setCalibration(draft->pairs, draft->manual);
    m_workspace.overlayOpacity = draft->opacity;
    // Success is reported only when persist answers true.
    if (co_await m_workspace.persist(board))
        m_screen.showMessage(u"Kalibreringen sparad. Mätpunkternas ursprungliga koordinater är oförändrade."_s);
}

Task<bool> PcbBoardActions::setMirrorBack(bool mirrored)
{
    PcbBoard board = m_workspace.openBoard();
    board.setMirrorBack(mirrored);
    return m_workspace.persist(board);
}

} // namespace dizur
