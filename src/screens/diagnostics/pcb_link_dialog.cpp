/*
 * Keeps the ticks as a set of link keys, apart from the choices and links themselves. The
 * checkboxes read and write that set, the save button counts it, and chosenLinks() turns it back
 * into links when the dialog finishes.
 */
#include "screens/diagnostics/pcb_link_dialog.h"

#include "core/lists.h"
#include "widgets/kit/kit.h"

namespace dizur {

PcbLinkDialog::PcbLinkDialog(QList<PcbMeasurementChoice> choices, QList<PcbLink> linked)
    : m_choices(std::move(choices)), m_linked(std::move(linked))
{
    // Links without a row among the choices get their key here too, so they stay chosen and
    // survive a save.
    for (const PcbLink& link : std::as_const(m_linked))
        m_chosenKeys.insert(link.key());

    setTitle(u"Koppla tidigare PCB-mätningar"_s);
    setSize(678, 580);
    setBody(virtualList(&m_choices, [this](const PcbMeasurementChoice& choice) { return choiceRow(choice); }).gap(0));
    const auto saveLabel = [this] { return u"Spara %1 länkar"_s.arg(m_chosenKeys.size()); };
    setActions({cancelButton(), filledButton(saveLabel, [this] { finish(chosenLinks()); })});
}

View PcbLinkDialog::choiceRow(const PcbMeasurementChoice& choice)
{
    const QString key = choice.link.key();
    const auto tick = [this, key](bool ticked) {
        if (ticked)
            m_chosenKeys.insert(key);
        else
            m_chosenKeys.remove(key);
    };
    return checkbox(choice.label, bound([this, key] { return m_chosenKeys.contains(key); }, tick))
        .subtitle(choice.boardName);
}

QList<PcbLink> PcbLinkDialog::chosenLinks() const
{
    // With choices a and b, links b and c, and b unticked, the answer is c alone.
    const QList<PcbLink> all = distinctLinks(mapped(m_choices, &PcbMeasurementChoice::link) + m_linked);
    return filtered(all, [this](const PcbLink& link) { return m_chosenKeys.contains(link.key()); });
}

} // namespace dizur
