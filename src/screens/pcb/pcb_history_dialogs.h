#pragma once

#include "core/task.h"
#include "models/pcb/pcb_board.h"

namespace dizur {

class Surface;

/// Every reading between two points of the board.
Task<> openPairHistory(Surface& opener, const PcbBoard& board, const QString& a, const QString& b);

Task<> showQuickHistory(Surface& opener, const PcbPoint& target, const QList<PcbMeasurement>& readings);

/// The path of the earlier photo that the user wants back.
Task<std::optional<QString>> chooseEarlierPhoto(Surface* opener, PcbBoard board, PcbSide side);

} // namespace dizur
