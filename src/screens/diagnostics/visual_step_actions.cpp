/*
 * Takes a draft step through stages held in the workspace's shared work: start() creates the draft
 * and waits for A, pointSelected() moves on to B, and describe() opens the form that stores the
 * step. The pending slot tells which click is expected; it is empty while the form is open, so
 * clicks are then ignored. Closing the form without saving goes back to waiting for B. cancel()
 * can drop the draft during a wait, so the code that resumes checks that it is still there.
 */
#include "screens/diagnostics/visual_step_actions.h"

#include "core/lists.h"
#include "screens/diagnostics/diagnostic_form.h"
#include "widgets/kit/dialog.h"

namespace dizur {

Task<> VisualStepActions::start(PcbVisualStepRequest request)
{
    const auto session = m_workspace.selected();
    if (m_workspace.isSyncing())
        co_return m_workspace.notice(u"Synkronisering pågår. Försök igen när den är klar."_s);
    if (!session)
        co_return m_workspace.notice(u"Skapa en felsökningssession innan du skapar ett mätsteg."_s);
    if (session->plans().isEmpty()) {
        co_return m_workspace.notice(
            u"Skapa först en mätplan i högra panelen. Därefter kan du skapa mätsteg direkt från bilden."_s);
    }
    if (request.boardId.isEmpty())
        co_return m_workspace.notice(u"Välj ett kretskort med en sparad bild först."_s);
    // Comes after the checks, so the user is not asked for a plan when the step could not be
    // started anyway.
    const auto planId = co_await choosePlan(*session);
    if (!planId)
        co_return;

    // Another session may have been selected while the plan was being chosen, so the draft's own
    // session is selected before its work is set.
    m_workspace.select(session->id());
    // Replaces the work as a whole: the former step id and highlights go too, and only the plan is
    // active until the new step is stored.
    m_workspace.work = {
        .active = {.planId = *planId},
        .pendingSlot = PointSlot::A,
        .visualStep = VisualStep{session->id(), *planId, PcbTarget::on(request.boardId)},
        .boardToOpen = request.boardId,
    };
    m_workspace.revealBoard();
    m_workspace.notice(u"Nytt mätsteg: markera punkt A på kretskortsbilden."_s);
}

Task<std::optional<QString>> VisualStepActions::choosePlan(DiagnosticSession session)
{
    const QList<MeasurementPlan> plans = session.plans();
    // A lone plan is taken at once, and with several the active one is taken if this session has
    // it. The question comes only when neither holds, as with three plans and an active plan from
    // another session.
    if (plans.size() == 1)
        co_return plans.first().id();
    if (const auto active = session.findPlan(m_workspace.work.active.planId))
        co_return active->id();
    const auto option = [](const MeasurementPlan& plan) {
        return Option<QString>{plan.id(), plan.title(u"Mätplan"_s), Icon::Checklist};
    };
    co_return co_await choose(m_screen, u"Välj mätplan för det nya mätsteget"_s, mapped(plans, option));
}

Task<> VisualStepActions::pointSelected(PcbPointSelected point)
{
    BoardWork& work = m_workspace.work;
    if (!work.visualStep || !work.pendingSlot)
        co_return;
    VisualStep& draft = *work.visualStep;
    if (point.pointId.isEmpty() || point.boardId != draft.target.boardId())
        co_return m_workspace.notice(u"Välj båda punkterna på samma kretskort."_s);

    if (work.pendingSlot == PointSlot::A) {
        draft.target = draft.target.withPoint(PointSlot::A, point.pointId);
        draft.pointAName = orElse(point.pointName, u"Punkt A"_s);
        // Also highlights A, so the draft's target must be updated first.
        waitForB();
        m_workspace.notice(
            u"Punkt A vald. Markera nu punkt B på bilden. Du kan byta mellan ovansida, undersida och genomlysning."_s);
    } else if (point.pointId == draft.target.pointId(PointSlot::A)) {
        m_workspace.notice(u"Punkt A och B måste vara två olika punkter."_s);
    } else {
        // The draft is passed by value: the work can be replaced or cleared while the form is
        // open, and a reference into it would then dangle.
        co_await describe(draft, point);
    }
}

Task<> VisualStepActions::describe(VisualStep draft, PcbPointSelected pointB)
{
    // B goes into this local target only. The draft in the work keeps just A, so that waitForB()
    // can later return to A alone.
    const PcbTarget target = draft.target.withPoint(PointSlot::B, pointB.pointId);
    m_workspace.work.pendingSlot.reset();
    m_workspace.work.highlights = target.pointIds();

    const QString title = draft.pointAName + u" – "_s + orElse(pointB.pointName, u"Punkt B"_s);
    const auto form = DiagnosticForm::forStep(u"Nytt mätsteg från kretskortet"_s, Json::object({{"title", title}}),
        u"Ge mätsteget ett namn innan du sparar."_s);
    // Stored before the dialog closes, so that a write that fails keeps what was typed for another try.
    std::optional<MeasuringStep> stored;
    // If the session was switched or the draft cancelled meanwhile, this finishes without storing
    // or throwing, and `stored` stays empty. Capturing `stored` by reference works because this
    // coroutine waits for the form and keeps it alive.
    const auto store = [this, &stored, draft, target](const Json& entered) {
        const auto session = m_workspace.selected();
        if (!session || session->id() != draft.sessionId || !m_workspace.work.visualStep)
            return ready();
        MeasuringStep step = MeasuringStep::create(entered);
        step.setTarget(target);
        return storeStep(*session, draft.planId, step, &stored);
    };
    const auto entered = co_await fillIn(m_screen, form, store);
    if (!entered) {
        waitForB();
        co_return m_workspace.notice(u"Mätsteget är inte sparat. Välj punkt B igen eller avbryt."_s);
    }
    // The form was accepted but the store step was skipped, so there is no new step to show and
    // the rest of the draft is cleared.
    if (!stored)
        co_return cancel();
    // Drops the draft and makes the new step active, so that the next measurement is linked to it.
    m_workspace.work = {.active = {draft.planId, stored->id()}};
    m_workspace.focusStepPoints(*stored);
    m_workspace.notice(
        u"Mätsteget skapades från bilden och är nu aktivt i mätplansloggen. Inget mätvärde har registrerats ännu."_s);
}

Task<> VisualStepActions::storeStep(
    DiagnosticSession before, QString planId, MeasuringStep step, std::optional<MeasuringStep>* stored)
{
    // The error goes on to the form with a clearer text. `stored` is set only past this block, so
    // a failed try leaves it empty.
    try {
        co_await m_workspace.store(before.withStep(planId, step), before);
    } catch (const Error& error) {
        throw error.rephrased(u"Kunde inte skapa mätsteget: "_s + error.message());
    }
    *stored = step;
}

void VisualStepActions::waitForB()
{
    BoardWork& work = m_workspace.work;
    // The user may have cancelled during a save that then failed.
    if (!work.visualStep)
        return;
    // Serves both the move from A to B and the return from a closed form, where the highlights
    // shrink from both points to A.
    work.pendingSlot = PointSlot::B;
    work.highlights = work.visualStep->target.pointIds();
}

void VisualStepActions::cancel()
{
    m_workspace.work.visualStep.reset();
    m_workspace.work.pendingSlot.reset();
    m_workspace.notice(
        u"Det visuella mätsteget avbröts. Redan sparade mätpunkter finns fortfarande kvar i kretskortets register."_s);
}

} // namespace dizur
