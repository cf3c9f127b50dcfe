#pragma once

#include "models/pcb/pcb_alignment.h"
#include "models/pcb/pcb_markers.h"

namespace dizur {

struct PcbCalibrationDraft {
    QList<PcbLandmarkPair> pairs;
    PcbManualCalibration manual;
    double opacity = 0;
};

/// The working copy of a board's calibration: adjusted by hand, or by picking the same holes on both photos.
class PcbCalibrationEditor {
public:
    PcbCalibrationEditor(const PcbBoard& board, double opacity);

    /// Shows the alignment as it was stored; the working values stay as they are.
    bool showBefore = false;

    PcbAlignment shownAlignment() const;
    PcbMarkers markers() const;
    qsizetype pairCount() const { return m_pairs.size(); }
    const PcbManualCalibration& manual() const { return m_manual; }

    /// Of the back photo. Each step of the picking remembers its own.
    double opacity() const;
    void setOpacity(double opacity);

    void adjust(double PcbManualCalibration::* field, double value);
    void drag(QPointF shift);
    void resetManual();

    bool isPicking() const { return m_picking; }
    bool hasFrontHole() const { return m_frontHole.has_value(); }
    void toggleReferencePicking();
    /// Takes a click at a front position as the next hole. Throws, with a message for the user, when it cannot be one.
    void pickReference(QPointF position);
    void undoReference();

    bool canSave() const { return !hasFrontHole() && !shownAlignment().needsReview && !workingAlignment().needsReview; }
    PcbCalibrationDraft draft() const { return {m_pairs, m_manual, m_opacity}; }
    /// Whether the holes or the hand adjustment differ from what was stored, or a front hole waits for its back.
    bool isChanged() const { return m_pairs != m_originalPairs || m_manual != m_originalManual || hasFrontHole(); }

private:
    PcbAlignment alignmentOf(const QList<PcbLandmarkPair>& pairs, const PcbManualCalibration& manual) const;
    PcbAlignment workingAlignment() const { return alignmentOf(m_pairs, m_manual); }

    PcbBoard m_board;
    QList<PcbLandmarkPair> m_originalPairs;
    QList<PcbLandmarkPair> m_pairs;
    PcbManualCalibration m_manual;
    PcbManualCalibration m_originalManual;
    bool m_picking = false;
    std::optional<QPointF> m_frontHole;
    double m_opacity;
    double m_frontHoleOpacity = 0.12;
    double m_backHoleOpacity = 0.65;
};

} // namespace dizur
