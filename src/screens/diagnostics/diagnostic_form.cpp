/*
 * Turns a list of fields into a dialog, and the dialog's answers back into a Json record.
 * forStep() supplies the form of a measuring step. fillIn() binds the controls to its own local
 * variables, checks the required field, runs the optional store and returns what was entered, all
 * in one coroutine whose locals live for as long as the dialog is open.
 */
#include "screens/diagnostics/diagnostic_form.h"

#include "widgets/kit/kit.h"

namespace dizur {

DiagnosticForm DiagnosticForm::forStep(const QString& title, const Json& initial, QString whenEmpty)
{
    const QList<Field> fields{
        {u"title"_s, u"Vad ska mätas? *"_s},
        {u"method"_s, u"Mätmetod"_s},
        {u"expected"_s, u"Förväntat värde"_s},
        {u"unit"_s, u"Enhet (t.ex. V, Ω)"_s},
        {u"conditions"_s, u"Driftförhållande (på/av, DC/AC)"_s},
        {.key = u"notes"_s, .label = u"Kommentar"_s, .multiline = true},
    };
    return {title, fields, initial, stepStatuses(), u"status"_s, std::move(whenEmpty)};
}

Task<std::optional<Json>> fillIn(Surface& opener, DiagnosticForm form, std::function<Task<>(const Json& entered)> store)
{
    // The controls and `mark` keep references into this map while further fields are added.
    // std::map never moves its elements, so those references stay valid.
    std::map<QString, QString> texts;
    bool refused = false;
    Views controls;
    for (const DiagnosticForm::Field& field : std::as_const(form.fields)) {
        QString& typed = texts[field.key] = form.initial[field.key].text();
        const TextFieldView control =
            field.multiline ? textArea(field.label, typed, 3, 3) : textField(field.label, typed);
        // The first is the required one, marked while a refused save left it blank.
        const auto mark = [&typed, &refused] { return refused && isBlank(typed) ? u"Obligatoriskt"_s : QString(); };
        controls.push_back(controls.empty() ? control.autofocus().error(mark) : control);
    }
    // A record without a stored choice starts at the first one. Without choices this stays unused,
    // and entered() leaves the choice key out.
    QString chosen = form.initial[form.choiceKey].text(form.choices.empty() ? QString() : form.choices.front().key);
    if (!form.choices.empty())
        controls.push_back(dropdown(u"Status"_s, chosen, choiceOptions(form.choices)));

    const auto entered = [&] {
        Json values = Json::object();
        for (const DiagnosticForm::Field& field : std::as_const(form.fields))
            values.set(field.key, trim(texts[field.key]));
        if (!form.choices.empty())
            values.set(form.choiceKey, chosen);
        return values;
    };
    const QString& required = texts[form.fields.first().key];
    // The refusal is thrown before `store` is called, so a blank required text never reaches it.
    const auto accept = [&]() -> Task<> {
        refused = isBlank(required);
        if (refused)
            throw RefusedInput(form.whenEmpty, {&required});
        return store ? store(entered()) : ready();
    };
    const Question question{.title = form.title,
        .content = column(controls).gap(12),
        .accept = u"Spara"_s,
        .onAccept = accept,
        .width = 638};
    if (!co_await ask(opener, question))
        co_return std::nullopt;
    co_return entered();
}

} // namespace dizur
