#pragma once

#include "models/pcb/pcb_board.h"
#include "widgets/kit/dialog.h"

namespace dizur {

class PhotoMemory;

/// Lets the user mark the same hole on both photos of a board, which must have both.
class PcbLandmarkEditor : public DialogOf<PcbLandmarkPair> {
public:
    PcbLandmarkEditor(PhotoMemory& photos, const PcbBoard& board);

    bool hasUnsavedInput() const override { return !m_marks.isEmpty(); }

private:
    View half(PhotoMemory& photos, const PcbBoard& board, PcbSide side, const QString& heading);
    bool isRegistered() const { return m_marks.size() == 2; }

    QMap<PcbSide, QPointF> m_marks;
};

} // namespace dizur
