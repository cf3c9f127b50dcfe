#pragma once

#include "models/diagnostics/pcb_link.h"
#include "widgets/kit/dialog.h"

#include <functional>

namespace dizur {

/// Chooses the measurements that a step links to. The answer is in the order of the choices; links to measurements
/// that are not among those cannot be removed here, and come last. It answers once `saveLinks` has stored the links, so
/// that a save that fails is said beneath the list, which keeps what was ticked for another try.
class PcbLinkDialog : public DialogOf<QList<PcbLink>> {
public:
    using Save = std::function<Task<>(QList<PcbLink> links)>;

    PcbLinkDialog(QList<PcbMeasurementChoice> choices, QList<PcbLink> linked, Save saveLinks);

protected:
    /// Not while its links are stored.
    Task<bool> mayClose() override { return ready(!m_saving); }

private:
    View choiceRow(const PcbMeasurementChoice& choice);
    QList<PcbLink> chosenLinks() const;
    Task<> save();

    QList<PcbMeasurementChoice> m_choices;
    QList<PcbLink> m_linked;
    QSet<QString> m_chosenKeys;
    Save m_save;
    QString m_error;
    BusyFlag m_saving;
};

} // namespace dizur
