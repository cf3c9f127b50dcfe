/*
 * Lets the user add or change sessions, plans, steps, actions and readings. Each editor starts
 * from the session as it was, `before`, and gives edit() a form and a function that makes a
 * changed session from what was entered. The workspace gets both the changed session and `before`.
 * Changing a step's status asks nothing and saves directly.
 */
#include "screens/diagnostics/diagnostic_editors.h"

namespace dizur {

namespace {

// A record that does not exist yet gives an empty Json, so the form has nothing to fill in.
template <class T>
Json valuesOf(const std::optional<T>& record)
{
    return record ? record->json() : Json();
}

// Takes the record by value: the edit changes a copy, and the caller's record stays as it was for
// another try.
template <class T>
T editedOrNew(std::optional<T> record, const Json& entered)
{
    if (!record)
        return T::create(entered);
    record->edit(entered);
    return *record;
}

} // namespace

// Everything is taken by value, because most callers are plain functions that return this task and
// are gone, with their locals, while the dialog is still open.
Task<> DiagnosticEditors::edit(std::optional<DiagnosticSession> before, DiagnosticForm form, Apply apply)
{
    // Stored before the dialog closes, so that a write that fails keeps what was typed for another try.
    const auto store = [this, before, apply](const Json& entered) { return m_workspace.store(apply(entered), before); };
    // Awaited rather than returned, so that `store` lives in this frame for as long as the dialog
    // may call it.
    co_await fillIn(m_screen, form, store);
}

// Without `before` this makes a new session; with it, the form starts from its values.
Task<> DiagnosticEditors::editSession(std::optional<DiagnosticSession> before)
{
    const DiagnosticForm form{
        .title = before ? u"Redigera session"_s : u"Ny felsökningssession"_s,
        .fields =
            {
                {u"title"_s, u"Titel *"_s},
                {.key = u"symptom"_s, .label = u"Symptom"_s, .multiline = true},
                {.key = u"notes"_s, .label = u"Anteckningar"_s, .multiline = true},
            },
        .initial = valuesOf(before),
        .choices = sessionStatuses(),
        .whenEmpty = u"Ange en titel."_s,
    };
    // Captures by copy, since this function has returned by the time the user saves.
    return edit(before, form, [=](const Json& entered) { return editedOrNew(before, entered); });
}

Task<> DiagnosticEditors::editPlan(DiagnosticSession before, QString planId)
{
    // An id that is not found means a new plan, which decides the title, the initial values and
    // whether the record is created or edited.
    const auto plan = before.findPlan(planId);
    const DiagnosticForm form{
        .title = plan ? u"Redigera mätplan"_s : u"Ny mätplan"_s,
        .fields = {{u"title"_s, u"Mätplanens namn *"_s}},
        .initial = valuesOf(plan),
        .choices = planStatuses(),
        .whenEmpty = u"Ange ett namn på mätplanen."_s,
    };
    return edit(before, form, [=](const Json& entered) {
        // Each try changes a fresh copy, so a new plan is not added twice when the first write
        // fails.
        DiagnosticSession session = before;
        session.putPlan(editedOrNew(plan, entered));
        return session;
    });
}

Task<> DiagnosticEditors::editStep(DiagnosticSession before, StepAddress address)
{
    // A plan that cannot be found, as one received without an id, takes no step: nothing is asked or said.
    if (!before.findPlan(address.planId))
        return ready();
    // An unknown step in a known plan means a new one, which only needs the plan's id to be
    // placed.
    const auto step = before.findStep(address);
    const auto form = DiagnosticForm::forStep(
        step ? u"Redigera mätsteg"_s : u"Nytt mätsteg"_s, valuesOf(step), u"Ange vad som ska mätas."_s);
    return edit(
        before, form, [=](const Json& entered) { return before.withStep(address.planId, editedOrNew(step, entered)); });
}

Task<> DiagnosticEditors::addAction(DiagnosticSession before)
{
    const DiagnosticForm form{
        .title = u"Dokumentera åtgärd"_s,
        .fields = {{.key = u"text"_s, .label = u"Utförd åtgärd *"_s, .multiline = true}},
        .choices = actionTypes(),
        .choiceKey = u"type"_s,
        .whenEmpty = u"Ange åtgärden."_s,
    };
    return edit(before, form, [=](const Json& entered) {
        DiagnosticSession session = before;
        // The time is that of the save, not of the opening of the dialog.
        session.addAction(entered, nowUtc());
        return session;
    });
}

// Unlike the editors above, this is a coroutine that awaits the dialog. The function given to
// edit() refers to `before`, `step` and `address` in this frame, and returning the task instead
// would leave those references dangling.
Task<> DiagnosticEditors::addReading(DiagnosticSession before, StepAddress address)
{
    auto step = before.findStep(address);
    if (!step)
        co_return;
    // A step with links gets its readings on the board image; taking one here as well could record
    // the same measurement twice.
    if (!step->links().isEmpty()) {
        co_return m_workspace.notice(
            u"För kretskortsmätningar: välj \"Mät visuellt\" och registrera värdet på PCB-bilden. Då sparas mätningen bara en gång."_s);
    }
    // Unit and conditions are suggested from the step and can be changed for this reading; the
    // value always starts empty.
    const DiagnosticForm form{
        .title = u"Registrera manuellt mätvärde"_s,
        .fields =
            {
                {u"value"_s, u"Mätvärde *"_s},
                {u"unit"_s, u"Enhet"_s},
                {u"conditions"_s, u"Driftförhållande"_s},
                {u"note"_s, u"Kommentar"_s},
            },
        .initial = Json::object({{"unit", step->unit()}, {"conditions", step->conditions()}}),
        .whenEmpty = u"Mätvärdet får inte vara tomt."_s,
    };
    // Each try starts from the step as it was, so that a second press after a failure adds one reading.
    co_await edit(before, form, [&](const Json& entered) {
        MeasuringStep measured = *step;
        measured.addReading(entered, nowUtc());
        return before.withStep(address.planId, measured);
    });
}

Task<> DiagnosticEditors::changeStepStatus(DiagnosticSession before, StepAddress address, QString status)
{
    // The lookup is also the check of the input: a status without a label is turned away before
    // anything is changed.
    const auto label = labelOf(stepStatuses(), status);
    if (!label)
        co_return m_workspace.notice(u"Okänd mätstegsstatus. Ingen ändring gjord."_s);
    try {
        MeasuringStep step = before.step(address);
        // The status it already has causes no write and no message.
        if (step.status() == status)
            co_return;
        step.setStatus(status);
        // The message comes only once the save has reported success.
        if (co_await m_workspace.save(before.withStep(address.planId, step), before))
            m_workspace.notice(u"Mätsteget är nu "_s + label->toLower() + u'.');
    } catch (const Error& error) {
        // Covers the whole attempt, from finding the step to saving it, so an Error from any of
        // these ends as a notice and does not reach the caller.
        m_workspace.notice(u"Kunde inte ändra mätstegets status: "_s + error.message());
    }
}

} // namespace dizur
