/*
 * Holds the unsaved state of a calibration session and computes each alignment by putting the
 * working values on a temporary copy of the board. Picking alternates between two clicks: the
 * first is kept as the front hole, the second is carried to the back photo and completes the pair.
 * A new pair must pass all checks before it joins the list, and the hand adjustment is then reset.
 */
#include "models/pcb/pcb_calibration_editor.h"

#include "core/lists.h"

namespace dizur {

namespace {

// Narrower than what PcbAlignment accepts: a stored scale of 3 is applied there, but becomes 2 as
// soon as it is edited here.
PcbManualCalibration withinSliders(PcbManualCalibration manual)
{
    manual.dx = std::clamp(manual.dx, -1.0, 1.0);
    manual.dy = std::clamp(manual.dy, -1.0, 1.0);
    manual.degrees = std::clamp(manual.degrees, -180.0, 180.0);
    manual.scale = std::clamp(manual.scale, 0.5, 2.0);
    return manual;
}

} // namespace

// Members are initialised in the order of their declaration, so the originals and the working
// copies can be built from one another. The original hand values are the clamped ones, and the
// original pairs the filtered ones; otherwise merely opening the editor could count as a change.
PcbCalibrationEditor::PcbCalibrationEditor(const PcbBoard& board, double opacity)
    : m_board(board),
      m_originalPairs(filtered(board.landmarks(), [](const PcbLandmarkPair& pair) { return pair.json().isObject(); })),
      m_pairs(m_originalPairs),
      m_manual(withinSliders(board.manualCalibration())),
      m_originalManual(m_manual),
      m_opacity(opacity)
{
}

PcbAlignment PcbCalibrationEditor::alignmentOf(
    const QList<PcbLandmarkPair>& pairs, const PcbManualCalibration& manual) const
{
    PcbBoard board = m_board;
    board.setCalibration(pairs, manual);
    return PcbAlignment::fromBoard(board);
}

PcbAlignment PcbCalibrationEditor::shownAlignment() const
{
    // Uses the stored hand values from the board, not the clamped m_originalManual, so the earlier
    // view matches what was saved.
    return showBefore ? alignmentOf(m_originalPairs, m_board.manualCalibration()) : workingAlignment();
}

PcbMarkers PcbCalibrationEditor::markers() const
{
    const PcbAlignment alignment = shownAlignment();
    PcbMarkers markers;
    // The label number is the place in the list, so a pair that cannot be read leaves a gap
    // instead of renumbering the others.
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        const auto front = m_pairs[i].front();
        const auto back = m_pairs[i].back();
        if (front && back) {
            markers.points.append({*front, u"O"_s + intText(i + 1), PcbSide::Front});
            markers.points.append({alignment.backToFront(*back), u"U"_s + intText(i + 1), PcbSide::Back});
        }
    }
    if (m_frontHole)
        markers.points.append({*m_frontHole, u"O+"_s, PcbSide::Front});
    return markers;
}

double PcbCalibrationEditor::opacity() const
{
    return !m_picking ? m_opacity : m_frontHole ? m_backHoleOpacity : m_frontHoleOpacity;
}

// The conditional yields the variable itself, so this writes to the same one of the three values
// that opacity() reads.
void PcbCalibrationEditor::setOpacity(double opacity)
{
    (!m_picking ? m_opacity : m_frontHole ? m_backHoleOpacity : m_frontHoleOpacity) = opacity;
}

// The first change also switches the hand calibration on, since a disabled one has no effect on
// the alignment.
void PcbCalibrationEditor::adjust(double PcbManualCalibration::* field, double value)
{
    showBefore = false;
    m_manual.enabled = true;
    m_manual.*field = value;
    m_manual = withinSliders(m_manual);
}

void PcbCalibrationEditor::drag(QPointF shift)
{
    adjust(&PcbManualCalibration::dx, m_manual.dx + shift.x());
    adjust(&PcbManualCalibration::dy, m_manual.dy + shift.y());
}

void PcbCalibrationEditor::resetManual()
{
    m_manual = {};
    showBefore = false;
}

void PcbCalibrationEditor::toggleReferencePicking()
{
    m_picking = !m_picking;
    m_frontHole.reset();
    showBefore = false;
}

void PcbCalibrationEditor::pickReference(QPointF position)
{
    if (!m_picking)
        return;
    if (!m_frontHole) {
        // Checked at the first click, so nobody marks a front hole that could not be completed.
        if (m_pairs.size() >= PcbAlignment::maxPairs)
            throw Error(u"Max tre referenspar. Ångra ett par för att välja om det."_s);
        m_frontHole = position;
        return;
    }

    // Undoes the working alignment, hand adjustment included, to find which spot of the back photo
    // lies under the click. The errors from here on leave the front hole in place, so another back
    // position can be tried.
    const QPointF back = workingAlignment().frontToBack(position);
    if (!isOnPhoto(back))
        throw Error(u"Punkten ligger utanför undersidans foto. Justera läget eller välj ett annat hål."_s);
    const auto pair = PcbLandmarkPair::of(*m_frontHole, back);
    requireDistinctLandmark(m_pairs, pair);
    // Tests the pairs alone, with a default and thus disabled hand calibration. A single pair
    // never needs a review, so this can only stop the second and third.
    if (alignmentOf(m_pairs + QList{pair}, {}).needsReview)
        throw Error(u"Paret ger en osäker kalibrering. Välj en annan punkt på undersidan, eller ångra och börja om."_s);
    m_pairs.append(pair);
    m_frontHole.reset();
    // The back position already has the hand adjustment worked into it; keeping the adjustment
    // would add it again on top of the fit.
    resetManual();
}

void PcbCalibrationEditor::undoReference()
{
    // A waiting front hole is the latest step, so it goes first. Finished pairs can be removed
    // only while picking.
    if (m_frontHole)
        m_frontHole.reset();
    else if (m_picking && !m_pairs.isEmpty())
        m_pairs.removeLast();
}

} // namespace dizur
