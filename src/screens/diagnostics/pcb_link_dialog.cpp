#include "screens/diagnostics/pcb_link_dialog.h"

#include "core/lists.h"
#include "widgets/kit/kit.h"

namespace dizur {

PcbLinkDialog::PcbLinkDialog(QList<PcbMeasurementChoice> choices, QList<PcbLink> linked, Save saveLinks)
    : m_choices(std::move(choices)), m_linked(std::move(linked)), m_save(std::move(saveLinks))
{
    for (const PcbLink& link : std::as_const(m_linked))
        m_chosenKeys.insert(link.key());

    setTitle(u"Koppla tidigare PCB-mätningar"_s);
    setSize(678, 580);
    setBody(column().disabledWhen(m_saving).of({
        virtualList(&m_choices, [this](const PcbMeasurementChoice& choice) { return choiceRow(choice); }).gap(0),
        padded({24, 8, 24, 0}, errorLine(&m_error)).visibleWhen([this] { return !m_error.isEmpty(); }),
    }));
    const auto saveLabel = [this] { return u"Spara %1 länkar"_s.arg(m_chosenKeys.size()); };
    setActions({
        view(cancelButton()).disabledWhen(m_saving),
        filledButton(saveLabel, [this] { return save(); }).busyWhile(m_saving),
    });
}

Task<> PcbLinkDialog::save()
{
    if (m_saving)
        co_return;
    const auto saving = m_saving.hold();
    const QList<PcbLink> links = chosenLinks();
    co_await finishOnceStored(m_save(links), &m_error, links);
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
    const QList<PcbLink> all = distinctLinks(mapped(m_choices, &PcbMeasurementChoice::link) + m_linked);
    return filtered(all, [this](const PcbLink& link) { return m_chosenKeys.contains(link.key()); });
}

} // namespace dizur
