#pragma once

#include "models/pcb/pcb_measurement.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Asks for the reading between the two points that are called so.
class PcbMeasurementDialog : public DialogOf<PcbReadingInput> {
public:
    PcbMeasurementDialog(const QString& labelOfA, const QString& labelOfB);

private:
    void save();

    PcbReadingInput m_input;
    QString m_error;
};

} // namespace dizur
