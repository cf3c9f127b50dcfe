#pragma once

#include "models/pcb/pcb_calibration_editor.h"
#include "widgets/kit/dialog.h"

namespace dizur {

class PhotoMemory;

/// Lets the user lay the back photo exactly over the front photo of a board, which must have both.
class PcbOverlayCalibrationDialog : public DialogOf<PcbCalibrationDraft> {
public:
    PcbOverlayCalibrationDialog(PhotoMemory& photos, const PcbBoard& board, double opacity);

    /// Its own "Stäng utan att spara" is a choice made; Escape asks first.
    bool hasUnsavedInput() const override { return m_editor.isChanged() || Dialog::hasUnsavedInput(); }

private:
    QString instruction() const;
    View viewer(PhotoMemory& photos, const PcbBoard& board);
    View visibilityRow();
    View toolRow();
    View pickingRow();
    View manualSliders();
    View manualSlider(
        const QString& label, double PcbManualCalibration::* field, double from, double to, QString (*format)(double));
    View buttonRow();
    Condition picking() const;

    PcbCalibrationEditor m_editor;
    /// Otherwise the left button pans.
    bool m_mouseMovesBack = true;
};

} // namespace dizur
