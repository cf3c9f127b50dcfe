/*
 * Builds the panel of the selected session: hints for the next click on the board, a summary, the
 * measurement plans with their steps, and the performed actions. Texts and lists are mostly given
 * as lambdas over the context, so they are read anew instead of being fixed when the panel is
 * built. Edits go to context.editors along with the session as it is at the click. The panel's own
 * state is the set of collapsed plans, which lives in the context.
 */
#include "core/text.h"
#include "screens/diagnostics/diagnostic_context.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

// Relies on the stored order being oldest first. The list is taken by value, so the reversal
// leaves the session's own order alone.
template <class T>
QList<T> newestFirst(QList<T> items)
{
    std::ranges::reverse(items);
    return items;
}

// An empty value drops the label too, so a session without a symptom does not show a bare
// "Symptom: ".
QString labelled(const QString& label, const QString& value)
{
    return value.isEmpty() ? QString() : QString(label + value);
}

// Follows the slots in order: A pending, then B pending, then none, when both points are chosen
// and the step's details remain to be entered.
QString visualStepHint(const BoardWork& work)
{
    if (!work.pendingSlot)
        return u"Ange uppgifterna för mätsteget."_s;
    return work.pendingSlot == PointSlot::A ? u"Klicka på punkt A i kretskortspanelen."_s
                                            : u"Punkt A är vald. Klicka på punkt B (samma kretskort)."_s;
}

QString activeStepHint(const BoardWork& work)
{
    // While a visual step is made, `active` has a plan but no step id. The hint is empty then, and
    // visualStepCard() does the guiding alone.
    if (!work.hasActiveStep())
        return {};
    // With no slot pending the step is merely active, and new measurements are linked to it. With
    // one pending, the text names the point that the next click chooses.
    if (!work.pendingSlot)
        return u"Aktivt mätsteg valt. Använd Mätläge på kretskortet för att markera A och B och spara ett värde. Mätningen kopplas automatiskt hit."_s;
    return u"Välj punkt "_s + slotLetter(*work.pendingSlot)
        + u" i kretskortspanelen. Klicka på en befintlig markering eller skapa en ny punkt."_s;
}

// It is part of the panel from the start and shows itself when `visualStep` is set, so starting or
// cancelling one needs no rebuild.
View visualStepCard(DiagnosticContext& context)
{
    const BoardWork& work = context.workspace.work;
    return card()
        .background(Tone::SecondaryContainer)
        .visibleWhen([&work] { return work.visualStep.has_value(); })
        .of(column({
            title(u"Nytt mätsteg direkt från bilden"_s),
            text([&work] { return visualStepHint(work); }),
            outlinedButton(u"Avbryt"_s, Icon::Close, [&context] { context.visualStep.cancel(); }).dense(),
        }));
}

View summary(DiagnosticContext& context)
{
    const auto edit = [&context] { return context.editors.editSession(context.session()); };
    const auto status = [&context] {
        const QString stored = context.session().status();
        // A status without a label among sessionStatuses() is shown as its stored key, so the line
        // is not left without a value.
        return u"Status: "_s + labelOf(sessionStatuses(), stored).value_or(stored);
    };
    return column().gap(4).of({
        row({
            heading([&context] { return context.session().title(); }).grow(),
            iconButton(Icon::Edit, u"Redigera session"_s, edit).disabledWhen(context.syncing()),
        }),
        text(status).muted(),
        text([&context] { return labelled(u"Symptom: "_s, context.session().symptom()); }),
        text([&context] { return labelled(u"Anteckningar: "_s, context.session().notes()); }),
    });
}

View planContent(DiagnosticContext& context, const QString& planId, const Value<MeasurementPlan>& plan)
{
    const auto edit = [&context, planId] { return context.editors.editPlan(context.session(), planId); };
    // The empty step id matches no step, which makes editStep() create one in this plan.
    const auto addStep = [&context, planId] { return context.editors.editStep(context.session(), {planId, {}}); };
    return column({
        wrap()
            .disabledWhen(context.syncing())
            .of({
                outlinedButton(u"Ändra plan"_s, Icon::Edit, edit).dense(),
                tonalButton(u"Lägg till mätsteg"_s, Icon::Add, addStep).dense(),
            }),
        forEach([plan] { return newestFirst(plan().steps()); },
            [&context, planId](const MeasuringStep& step) { return measuringStepCard(context, planId, step); }),
    });
}

/// Stands for a plan whatever it holds, so that a change rebuilds only the step that it concerns.
struct PlanPlace {
    // Position in the session's stored order, not in the reversed list on screen; planCard() looks
    // the plan up with it.
    qsizetype index;
    QString id;

    // Compares position and id only. A renamed plan or an added step leaves the place equal, while
    // another plan at the same position does not.
    bool operator==(const PlanPlace&) const = default;
};

View planCard(DiagnosticContext& context, const PlanPlace& place)
{
    const QString id = place.id;
    // Looks the plan up at each call, so title, status and step count follow the session although
    // the card itself is kept. Captures the index by value, since `place` is a reference that may
    // not outlive this call.
    const auto plan = [&context, index = place.index] { return context.session().plans().value(index); };
    const auto name = [plan] {
        return plan().title() + u" · "_s + labelOf(planStatuses(), plan().status()).value_or(QString());
    };
    QSet<QString>& collapsed = context.collapsedPlanIds;
    // The set holds the closed plans, not the open ones, so a plan that has just been made starts
    // out open.
    const auto setOpen = [&collapsed, id](bool open) {
        if (open)
            collapsed.remove(id);
        else
            collapsed.insert(id);
    };
    const RowView header = listRow(name).bold().subtitle([plan] { return u"%1 mätsteg"_s.arg(plan().steps().size()); });
    return expander(header, [&context, id, plan] { return planContent(context, id, plan); })
        .open(bound([&collapsed, id] { return !collapsed.contains(id); }, setOpen))
        .asCard()
        .contentPadding({8, 0, 8, 8});
}

View plans(DiagnosticContext& context)
{
    // Each index is the list's size before the append: three plans get 0, 1 and 2, and are shown
    // as 2, 1, 0. A fourth, stored last, gets 3 and comes first, while the other places stay equal
    // and their cards can be kept.
    const auto places = [&context] {
        QList<PlanPlace> all;
        for (const MeasurementPlan& plan : context.session().plans())
            all.append({all.size(), plan.id()});
        return newestFirst(all);
    };
    const auto add = [&context] { return context.editors.editPlan(context.session()); };
    return column({
        row({
            title([places] { return u"Mätplaner (%1)"_s.arg(places().size()); }).grow(),
            tonalButton(u"Mätplan"_s, Icon::Add, add).dense().disabledWhen(context.syncing()),
        }),
        caption(u"Senaste mätplan och mätsteg överst – börja längst ner om du följer den ursprungliga ordningen."_s),
        text(u"Skapa en mätplan och lägg till mätsteg. AI behövs inte."_s).visibleWhen([places] {
            return places().isEmpty();
        }),
        forEach(places, [&context](const PlanPlace& place) { return planCard(context, place); }),
    });
}

// An action type without a label leaves the part before the dot empty; the time is shown in any
// case.
View actionRow(const PerformedAction& action)
{
    const QString type = labelOf(actionTypes(), action.type()).value_or(QString());
    return listRow(action.text())
        .dense()
        .padding({4, 2})
        .leading(Icon::History)
        .subtitle(type + u" · "_s + action.at());
}

View actions(DiagnosticContext& context)
{
    // The count in the heading and the rows both come from this one lambda, so they agree.
    const auto performed = [&context] { return newestFirst(context.session().actions()); };
    const auto add = [&context] { return context.editors.addAction(context.session()); };
    return column({
        row().stackBelow(280).of({
            title([performed] { return u"Utförda åtgärder (%1)"_s.arg(performed().size()); }).grow(),
            outlinedButton(u"Ny åtgärd"_s, Icon::Build, add).dense().disabledWhen(context.syncing()),
        }),
        forEach(performed, actionRow).gap(4),
    });
}

} // namespace

View diagnosticPlanPanel(DiagnosticContext& context)
{
    // Chooses between the two layers of the stack below: the empty state without a selected
    // session, the content with one. After a failed load the earlier list stays, so its selected
    // session remains on show and the failure text appears only when there is none.
    const Condition hasSession = [&context] { return context.workspace.selected().has_value(); };
    const View content = column().gap(16).of({
        visualStepCard(context),
        banner(Tone::SecondaryContainer, Icon::GpsFixed, [&context] { return activeStepHint(context.workspace.work); }),
        summary(context),
        plans(context),
        actions(context),
    });
    return stack({
        // A list that could not be read is no project without sessions.
        emptyState(Icon::Checklist,
            [&context] {
                const QString& failure = context.workspace.sessionsFailure();
                return failure.isEmpty()
                    ? u"Inga felsökningssessioner ännu.\nSkapa en session för att börja mäta."_s
                    : joinSentences(u"Felsökningssessionerna kunde inte läsas."_s, sentence(failure));
            })
            .hiddenWhen(hasSession),
        scrollable(content).contentWidth(900).visibleWhen(hasSession),
    });
}

} // namespace dizur
