/*
 * Draws one measuring step: its title and status, what is to be measured, the planned points, the
 * linked and manual results, and the buttons that work on it. A small Card value is handed to the
 * helpers and copied into their callbacks. The step in it is a snapshot for display, while edits
 * name the step by address and take the session from the context at the click. Whether the step is
 * active is read live from the workspace, so the highlight moves between cards without their being
 * rebuilt.
 */
#include "core/lists.h"
#include "core/text.h"
#include "screens/diagnostics/diagnostic_context.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

/// What the card's controls need. They keep copies of it.
struct Card {
    // Not owned: the copies all point to the same context, which has to outlive the controls.
    DiagnosticContext* context;
    // Plan id and step id together. Edits find the step by this and not by the copy below.
    StepAddress address;
    // The step as it was when the card was built; a changed step needs a new card.
    MeasuringStep step;

    // The check for a step id comes first, because `active` may hold a plan alone while a visual
    // step is made, and that must not mark a card.
    bool isActive() const
    {
        return context->workspace.work.hasActiveStep() && context->workspace.work.active == address;
    }
    // Copies the whole card into the action. The Card in measuringStepCard() is a local that is
    // gone by the time of the tap.
    Action activate(const QString& preferredBoardId = {}) const
    {
        return [*this, preferredBoardId] { return context->board.activate(address.planId, step, preferredBoardId); };
    }
    Action pickPoint(PointSlot slot) const
    {
        return [*this, slot] { return context->board.pickPoint(address.planId, step, slot); };
    }
};

// A status that is not among the three tested, such as one not started, gets the clock icon.
Icon statusIcon(const QString& status)
{
    if (status == u"in_progress")
        return Icon::Pending;
    if (status == u"done")
        return Icon::CheckCircle;
    return status == u"skipped" ? Icon::SkipNext : Icon::Schedule;
}

View statusMenu(const Card& card)
{
    const auto isCurrent = [&](const Choice& choice) { return choice.key == card.step.status(); };
    // A stored status that matches no choice is shown as the first one, both on the button and as
    // the ticked item. stepStatuses() must therefore not be empty.
    const Choice current = firstWhere(stepStatuses(), isCurrent).value_or(stepStatuses().front());
    const auto item = [&](const Choice& choice) {
        // Copies the card and the key, since it runs when the item is chosen, after `choice` has
        // gone out of scope.
        const auto change = [card, status = choice.key] {
            return card.context->editors.changeStepStatus(card.context->session(), card.address, status);
        };
        // In the menu the skipped status is worded as something to do, "Hoppa över"; the button
        // still shows the status's own label.
        return MenuItem{.label = choice.key == u"skipped" ? u"Hoppa över"_s : choice.label,
            .action = change,
            .icon = statusIcon(choice.key),
            .checked = choice.key == current.key};
    };
    const View menu = labelledMenuButton(current.label, Icon::ArrowDropDown, mapped(stepStatuses(), item))
                          .dense()
                          .tooltip(u"Klicka för att byta status utan att redigera mätsteget"_s)
                          .disabledWhen(card.context->syncing());
    menu.widget()->setAccessibleDescription(u"Ändra mätstegets status"_s);
    return menu;
}

View titleRow(const Card& card)
{
    const View name = row({
        icon(Icon::ShowChart).size(20).color(Tone::Primary),
        text(card.step.title()).medium().grow(),
        icon(Icon::GpsFixed).size(18).color(Tone::Success).visibleWhen([card] { return card.isActive(); }),
    });
    // The tap area covers the name only. The status menu lies beside it, so opening the menu does
    // not activate the step.
    return row({panel(name).padding({0, 6}).radius(6).onTap(card.activate()).grow(), statusMenu(card)}).stackBelow(260);
}

// An empty value gives no line at all, so a step with just a title has no row of bare labels.
View detail(const QString& label, const QString& value)
{
    return onlyIf(!value.isEmpty(), text(label + value));
}

View details(const MeasuringStep& step)
{
    // The unit follows an expected value and is not shown alone: "5" and "V" give "Förväntat: 5
    // V", while "V" without a value gives nothing.
    return column().gap(2).of({
        detail(u"Förväntat: "_s, step.expected().isEmpty() ? QString() : step.expected() + u' ' + step.unit()),
        detail(u"Metod: "_s, step.method()),
        detail(u"Driftförhållande: "_s, step.conditions()),
        detail(u"Notering: "_s, step.notes()),
    });
}

View targetRow(const Card& card)
{
    const auto target = card.step.target();
    if (!target)
        return {};
    // With only A chosen the row reads "A: vald · B: ej vald". A step without a target has left
    // the function already, with an empty view.
    const auto state = [&](PointSlot slot) { return target->hasPoint(slot) ? u"vald"_s : u"ej vald"_s; };
    return listRow(u"Planerade punkter: A: %1 · B: %2"_s.arg(state(PointSlot::A), state(PointSlot::B)))
        .dense()
        .padding({4, 2})
        .leading(Icon::Place)
        .subtitle(u"Lagrade som punkt-ID, ingen mätning ännu"_s)
        .onTap(card.activate());
}

View linkRow(const Card& card, const PcbLink& link)
{
    DiagnosticContext* context = card.context;
    // A function, so the text changes by itself once a reload brings the measurement. If it is not
    // listed, the reason depends on whether the labels could be read: a successful read means that
    // it is not here yet, a failed one leaves that open. Either way the measurement's id is shown.
    const auto label = [context, link]() -> QString {
        if (const auto listed = context->workspace.labelOf(link))
            return *listed;
        // Whether it is on this computer is not known then.
        return (context->workspace.labelsFailure().isEmpty() ? u"PCB-mätning finns inte lokalt ännu · "_s
                                                             : u"PCB-mätningen kunde inte läsas · "_s)
            + link.measurementId();
    };
    // Keeps the link's key, not its position, so the right link is meant even if the list has
    // changed before the click.
    const auto unlink = [context, address = card.address, key = link.key()] {
        return context->board.unlinkPcb(context->session(), address, key);
    };
    const View unlinkButton = iconButton(Icon::LinkOff, u"Ta bort denna länk (raderar inte mätningen)"_s, unlink)
                                  .dense()
                                  .disabledWhen(context->syncing());
    // Tapping the row activates the step with this link's board as the preferred one, which
    // matters when the links of a step lie on different boards.
    return listRow(label)
        .dense()
        .padding({4, 2})
        .leading(Icon::Sensors)
        .trailing(unlinkButton)
        .onTap(card.activate(link.boardId()));
}

View results(const Card& card)
{
    const QList<PcbLink> links = card.step.links();
    const DiagnosticWorkspace& workspace = card.context->workspace;
    const auto unread = [&workspace] {
        return joinSentences(
            u"Mätningarna på projektets kretskort kunde inte läsas."_s, sentence(workspace.labelsFailure()));
    };
    // The heading and the warning depend on there being links, which is settled when the card is
    // built. The warning's visibility is tested live, as each load can set or clear the failure.
    Views lines{targetRow(card), onlyIf(!links.isEmpty(), text(u"PCB-mätningar (%1)"_s.arg(links.size())).medium()),
        onlyIf(!links.isEmpty(), caption(unread).color(Tone::Warning).visibleWhen([&workspace] {
            return !workspace.labelsFailure().isEmpty();
        }))};
    for (const PcbLink& link : links)
        lines.push_back(linkRow(card, link));
    // All four values are filled in by one arg() call. A note that itself contains "%1" is
    // therefore kept as written and not replaced by a later value.
    for (const ManualReading& reading : card.step.manualReadings()) {
        lines.push_back(text(u"Manuellt uppmätt (utan PCB): %1 %2 · %3 %4"_s.arg(
            reading.value(), reading.unit(), reading.recordedAt(), reading.note())));
    }
    return column(lines).gap(4);
}

// Disabled as a whole while syncing, so an edit does not start from a session that the sync may be
// about to replace.
View buttons(const Card& card)
{
    DiagnosticContext* context = card.context;
    const StepAddress address = card.address;
    const auto edit = [=] { return context->editors.editStep(context->session(), address); };
    const auto addReading = [=] { return context->editors.addReading(context->session(), address); };
    const auto link = [=] { return context->board.linkPcb(context->session(), address); };
    // Label and icon are functions, so the button changes when this step becomes active or another
    // takes over.
    const auto measureLabel = [card] { return card.isActive() ? u"Aktivt mätsteg"_s : u"Mät visuellt"_s; };
    const auto measureIcon = [card] { return card.isActive() ? Icon::GpsFixed : Icon::TouchApp; };
    const auto explained = [](const ButtonView& button, const QString& tooltip) {
        return button.dense().tooltip(tooltip);
    };
    return wrap()
        .gap(4)
        .disabledWhen(context->syncing())
        .of({
            explained(
                textButton(u"Redigera"_s, Icon::Edit, edit), u"Redigera beskrivning och inställningar för mätsteget"_s),
            explained(tonalButton(measureLabel, measureIcon, card.activate()),
                u"Aktivera mätsteget och visa dess A–B-punkter i kretskortspanelen"_s),
            explained(textButton(u"Välj punkt A"_s, card.pickPoint(PointSlot::A)),
                u"Välj eller skapa den första fysiska mätpunkten på PCB-bilden"_s),
            explained(textButton(u"Välj punkt B"_s, card.pickPoint(PointSlot::B)),
                u"Välj eller skapa den andra fysiska mätpunkten på PCB-bilden"_s),
            explained(textButton(u"Manuellt värde utan PCB"_s, Icon::Add, addReading),
                u"Lägg till ett mätresultat utan koppling till kretskortet"_s),
            explained(textButton(u"Välj flera PCB-mätningar"_s, Icon::Link, link),
                u"Länka flera befintliga PCB-resultat utan att kopiera mätvärdena"_s),
        });
}

} // namespace

View measuringStepCard(DiagnosticContext& context, const QString& planId, const MeasuringStep& step)
{
    // Names the step by plan and id for later edits, and copies it for display. The border below
    // tests isActive() live, so activating another step recolours both cards.
    const Card card{&context, {planId, step.id()}, step};
    return panel()
        .background(Tone::SurfaceLow)
        .border([card] { return Color(card.isActive() ? Tone::Primary : Tone::OutlineVariant); })
        .radius(10)
        .padding(12)
        .of(column({titleRow(card), details(step), results(card), buttons(card)}));
}

} // namespace dizur
