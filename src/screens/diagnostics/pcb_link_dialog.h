#pragma once

#include "models/diagnostics/pcb_link.h"
#include "widgets/kit/dialog.h"

namespace dizur {

/// Chooses the measurements that a step links to. The answer is in the order of the choices; links to measurements
/// that are not among those cannot be removed here, and come last.
class PcbLinkDialog : public DialogOf<QList<PcbLink>> {
public:
    PcbLinkDialog(QList<PcbMeasurementChoice> choices, QList<PcbLink> linked);

private:
    View choiceRow(const PcbMeasurementChoice& choice);
    QList<PcbLink> chosenLinks() const;

    QList<PcbMeasurementChoice> m_choices;
    QList<PcbLink> m_linked;
    QSet<QString> m_chosenKeys;
};

} // namespace dizur
