#pragma once

#include "models/pcb/pcb_board.h"

/// The rules of a quick search. A function that changes the board refuses bad input by throwing, with a message for the
/// user, before it has changed anything.
namespace dizur {

/// The target within the click's tolerance on the side of `place`, or else a new one there, not yet stored.
PcbPoint quickTargetAt(const QuickScan& scan, const PcbPoint& place, QSizeF tolerance);

/// Stores the target, and a reading unless there is no input.
void recordQuickResult(
    PcbBoard& board, QuickScan scan, const PcbPoint& target, const std::optional<QString>& input, Timestamp now);

/// Oldest first.
QList<PcbMeasurement> quickReadings(const PcbBoard& board, const QuickScan& scan);
/// The readings of one target, newest first.
QList<PcbMeasurement> quickHistory(const PcbBoard& board, const QuickScan& scan, const QString& targetId);
/// By target id.
QHash<QString, PcbMeasurement> latestQuickReadings(const PcbBoard& board, const QuickScan& scan);

/// What a target is to become: the saved point with this id, or without an id a new point with this name.
struct QuickPromotion {
    QString pointId;
    QString name;
};

/// Refuses what promoteQuickTarget() would refuse: a new point's name that is blank or that a saved point has, in any
/// letter case, or the scan's own reference point.
void checkPromotion(const PcbBoard& board, const QuickScan& scan, const QuickPromotion& promotion);

/// Ties the target to a saved point, which makes its readings regular ones. Gives the target as it then is.
PcbPoint promoteQuickTarget(PcbBoard& board, QuickScan scan, const PcbPoint& target, const QuickPromotion& promotion);

} // namespace dizur
