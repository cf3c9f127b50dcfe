#pragma once

#include "screens/pcb/pcb_workspace.h"

namespace dizur {

class PhotoMemory;
class Surface;
struct BoardDraft;

/// Makes boards, and changes the photos and the calibration of the open one. A photo is never overwritten: a new or
/// restored one is a new copy, and the one that it replaces goes into the side's history.
class PcbBoardActions {
public:
    PcbBoardActions(Surface& screen, PcbWorkspace& workspace, PhotoMemory& photos)
        : m_screen(screen), m_workspace(workspace), m_photos(photos)
    {
    }

    Task<> addBoard();
    Task<> addMissingPhoto(PcbSide side);
    Task<> photoHistory(PcbSide side);
    Task<> calibrate();
    Task<bool> setMirrorBack(bool mirrored);

private:
    Task<PcbBoard> boardFrom(BoardDraft draft);
    Task<std::optional<QString>> obtainPhoto(PcbBoard board, PcbSide side);
    Task<> replacePhoto(QString boardId, PcbSide side, QString source, QString failurePrefix);

    Surface& m_screen;
    PcbWorkspace& m_workspace;
    PhotoMemory& m_photos;
};

} // namespace dizur
