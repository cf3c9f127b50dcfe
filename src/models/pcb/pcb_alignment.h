#pragma once

#include "models/pcb/pcb_board.h"

#include <QTransform>

namespace dizur {

/// Carries a position on the back photo to the same place on the front photo, and back again. It is a similarity
/// fitted to the landmark pairs, with the manual calibration on top.
struct PcbAlignment {
    static constexpr int maxPairs = 3;

    double m00 = 1;
    double m10 = 0;
    double m01 = 0;
    double m11 = 1;
    double tx = 0;
    double ty = 0;
    /// The back photo is flipped left to right before the transform.
    bool mirrorBack = true;
    /// The pairs of an accepted fit, or 0.
    int pairCount = 0;
    bool manual = false;
    /// Pairs are stored, but give no acceptable fit.
    bool needsReview = false;
    /// The largest landmark error, as a fraction of the photo's diagonal.
    double maxError = 0;

    static PcbAlignment fromBoard(const PcbBoard& board);

    bool isCalibrated() const { return pairCount >= 2 && !needsReview; }
    QString statusText() const;

    /// Results may fall outside 0..1.
    QPointF backToFront(QPointF back) const;
    QPointF frontToBack(QPointF front) const;

    /// Draws the back photo onto the front photo when both are laid out in a box of this size.
    QTransform backImageMatrix(QSizeF box) const;

    /// Every point at its place on the front photo.
    PcbProjection projection() const;

    bool operator==(const PcbAlignment&) const = default;
};

} // namespace dizur
