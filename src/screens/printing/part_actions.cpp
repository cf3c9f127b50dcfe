/*
 * Holds the actions that add parts, revisions, project links, files, prints and tests to a
 * project, and the one that saves a file locally. The additions made by form follow one path: the
 * action keeps the typed values in local variables, describes the form, and hands it to a shared
 * helper that sends it and reloads the model. Uploads and downloads skip the form and go through
 * the verified file functions instead. The lambdas refer to those local variables, so each action
 * has to wait for its dialog or transfer before it returns.
 */
#include "screens/printing/part_actions.h"

#include "core/files.h"
#include "platform/pickers.h"
#include "services/printing/verified_files.h"

namespace dizur {
namespace {

/// A form that adds something to the project.
Task<> askAndReload(ThreeDContext context, Question form)
{
    // Declared outside the handler so that one object follows all presses of the accept button in
    // this dialog. A fresh one per press would know nothing of an earlier attempt.
    UnclearWrite creating;
    // The action's own handler has to be moved out before the next line replaces it, otherwise the
    // request would be lost.
    const Action send = std::move(form.onAccept);
    form.onAccept = [&] { return creating.attempt(send, [&] { return context.model.load(); }); };
    // Reloads after an accepted form so that the new item shows up; a dismissed form changes
    // nothing.
    if (co_await ask(context.page, std::move(form)))
        co_await context.model.load();
}

/// The form's number fields, under their labels.
const QList<std::pair<QString, QString ThreeDPrintDraft::*>>& printNumbers()
{
    // The order matters, because the form picks these fields by position, 0 to 6. The readability
    // check walks the same list, so a number field added here is checked without further work. Add
    // it at the end, or the positions used in the form will shift.
    static const QList<std::pair<QString, QString ThreeDPrintDraft::*>> fields = {
        {u"Munstycke (mm)"_s, &ThreeDPrintDraft::nozzle},
        {u"Lagerhöjd (mm)"_s, &ThreeDPrintDraft::layer},
        {u"Supportvinkel °"_s, &ThreeDPrintDraft::supportAngle},
        {u"Slicer: beräknat gram"_s, &ThreeDPrintDraft::slicerGrams},
        {u"Slicer: minuter"_s, &ThreeDPrintDraft::slicerMinutes},
        {u"Faktisk åtgång (gram)"_s, &ThreeDPrintDraft::actualGrams},
        {u"Faktisk tid (minuter)"_s, &ThreeDPrintDraft::actualMinutes},
    };
    return fields;
}

TextFieldView printNumber(ThreeDPrintDraft& draft, qsizetype index)
{
    // The list holds pointers to members, and `draft.*text` turns one into the actual string of
    // this draft. Index 0 thus edits draft.nozzle, and the index must lie within the list.
    const auto& [label, text] = printNumbers().at(index);
    return amountField(label, draft.*text);
}

/// A number that was typed but cannot be read is refused rather than sent as none.
bool hasReadableNumbers(const ThreeDPrintDraft& draft)
{
    // Blank fields pass, since the numbers are optional. Six blank fields and one holding "abc"
    // give false, which keeps the form from being accepted.
    return std::ranges::all_of(
        printNumbers(), [&draft](const auto& field) { return isAmountOrBlank(draft.*field.second); });
}

/// Two fields side by side, level at the top when one of them says what is wrong beneath it.
View pair(const View& left, const View& right)
{
    return row().alignItems(Qt::AlignTop).of({left, right});
}

View printForm(const ThreeDContext& context, ThreeDPrintDraft& draft)
{
    const Options<QString> statuses = {
        {u"planerad"_s, u"Planerad"_s},
        {u"slicad"_s, u"Slicad"_s},
        {u"pagar"_s, u"Pågår"_s},
        {u"utskriven"_s, u"Utskriven"_s},
        {u"misslyckad"_s, u"Misslyckad"_s},
        {u"avbruten"_s, u"Avbruten"_s},
    };
    auto filaments = context.filamentOptions();
    // Puts the choice of no filament first, stored as an empty id.
    filaments.prepend({std::nullopt, u"Ingen koppling"_s});
    // Each position from 0 to 6 is used once. A position left out would be a number the user
    // cannot fill in. The slicer's estimates (3 and 4) and the actual figures (5 and 6) are kept
    // in separate fields.
    return column().gap(12).of({
        textField(u"3D-skrivare"_s, draft.printer).autofocus(),
        row({textField(u"Material (PLA, PETG …)"_s, draft.material), textField(u"Färg"_s, draft.color)}),
        dropdown(u"Filament från Förbrukning (valfritt)"_s, draft.consumableId, filaments),
        pair(printNumber(draft, 0), printNumber(draft, 1)),
        pair(textField(u"Supporttyp"_s, draft.supportType), printNumber(draft, 2)),
        pair(printNumber(draft, 3), printNumber(draft, 4)),
        pair(printNumber(draft, 5), printNumber(draft, 6)),
        dropdown(u"Utskriftsstatus"_s, draft.result, statuses),
        textArea(u"Kommentarer"_s, draft.notes, 3, 3),
        caption(u"Prognos och faktisk åtgång sparas separat. Ingen automatisk lagerjustering görs."_s),
    });
}

View testForm(ThreeDTestDraft& draft)
{
    const Options<QString> outcomes = {
        {u"ej_utvarderad"_s, u"Ej utvärderat"_s},
        {u"fungerar"_s, u"Fungerar – provad detalj"_s},
        {u"delvis"_s, u"Delvis"_s},
        {u"fungerar_ej"_s, u"Fungerar inte"_s},
    };
    // The cursor starts in the observation although the outcome stands above it: the observation
    // is the one field addTest requires.
    return column().gap(12).of({
        dropdown(u"Resultat"_s, draft.outcome, outcomes),
        textArea(u"Observation / testförfarande"_s, draft.description, 3, 3).autofocus(),
        textArea(u"Mätvärden och enheter"_s, draft.measurements, 2, 2),
        textArea(u"Nästa korrigering"_s, draft.nextChange, 2, 2),
    });
}

View nameAndNotes(const QString& nameLabel, QString& name, const QString& notesLabel, QString& notes)
{
    // Both fields edit the caller's strings directly, so the values are there when the accept
    // handler runs.
    return column({textField(nameLabel, name).autofocus(), textArea(notesLabel, notes, 3, 3)}).gap(12);
}

} // namespace

Task<> addPart(ThreeDContext context)
{
    const ThreeDProjectModel& model = context.model;
    QString name;
    QString description;
    // The name must not be blank, while the description may be. Both are trimmed when sent, so "
    // Fot " arrives as "Fot".
    const Question form = {
        .title = u"Ny modell eller del"_s,
        .content = nameAndNotes(u"Delens namn"_s, name, u"Beskrivning"_s, description),
        .accept = u"Spara del"_s,
        .canAccept = [&] { return !isBlank(name); },
        .onAccept = [&] { return model.printing().threeDAddPart(model.projectId(), trim(name), trim(description)); },
        .width = 548,
    };
    co_await askAndReload(context, form);
}

Task<> addRevision(ThreeDContext context, Id part)
{
    QString label;
    QString notes;
    // The label is required and the notes are optional. The revision is attached to the given
    // part, not to the project directly.
    const Question form = {
        .title = u"Ny revision (äldre versioner bevaras)"_s,
        .content = nameAndNotes(u"Version, t.ex. v0.1"_s, label, u"Vad ändrades?"_s, notes),
        .accept = u"Spara revision"_s,
        .canAccept = [&] { return !isBlank(label); },
        .onAccept = [&] { return context.model.printing().threeDAddRevision(part, trim(label), trim(notes)); },
        .width = 548,
    };
    co_await askAndReload(context, form);
}

Task<> linkProject(ThreeDContext context)
{
    const ThreeDProjectModel& model = context.model;
    // A failed fetch is tested before an empty list. In the other order, a failure that left the
    // list empty would be reported as there being no projects.
    if (!model.linkableFailure().isEmpty())
        co_return context.page.showMessage(
            sentence(joinSentences(u"Projekten kunde inte hämtas."_s, model.linkableFailure())));
    if (model.linkableProjects().isEmpty())
        co_return context.page.showMessage(u"Inga vanliga projekt att länka till ännu."_s);
    // The option values are optional ids, to match a choice that starts out empty.
    const auto options = mapped(model.linkableProjects(),
        [](const Project& project) { return Option<std::optional<Id>>{project.id(), project.title()}; });
    std::optional<Id> chosen;
    // The handler dereferences the choice, which relies on canAccept holding the form back until a
    // project has been picked.
    const Question form = {
        .title = u"Länka till reparation eller byggprojekt"_s,
        .content = dropdown(u"Välj projekt"_s, chosen, options),
        .accept = u"Länka"_s,
        .canAccept = [&] { return chosen.has_value(); },
        .onAccept = [&] { return model.printing().threeDLinkRepair(model.projectId(), *chosen); },
        .width = 548,
    };
    co_await askAndReload(context, form);
}

Task<> uploadFile(ThreeDContext context, Id revision)
{
    const std::optional<QString> path = co_await Pickers::get().pickFile();
    // No path means that no file was picked, which ends the action quietly and is not an error.
    if (!path)
        co_return;
    // Checked before anything is sent, so a file that is missing locally is refused without a
    // request.
    if (!fileExists(*path))
        throw Error(u"Filen kan inte läsas lokalt."_s);
    const auto upload = [&] { return uploadVerifiedFile(context.model.printing(), revision, *path); };
    // There is no form to press twice here, so the upload is a single attempt without a kept write
    // object. If it throws, the success message below is not reached.
    co_await UnclearWrite::once(upload, [&] { return context.model.load(); });
    co_await context.model.reloadAndSay(u"Originalfilen är sparad med SHA-256."_s);
}

Task<> downloadFile(ThreeDContext context, ThreeDFile file)
{
    const VerifiedSaveTexts texts = {
        u"Spara CAD-original som…"_s, u"Filens SHA-256 stämmer inte. Den sparades inte."_s};
    // The message depends on the result: when the function returns false, nothing is claimed about
    // a saved file.
    if (co_await saveVerifiedFile(context.page, context.model.printing(), file, texts))
        context.page.showMessage(u"Filen sparad och SHA-256 verifierad."_s);
}

Task<> addPrint(ThreeDContext context, Id revision)
{
    ThreeDPrintDraft draft;
    // The check covers the numbers alone. A form with every number left blank can be accepted, and
    // the printer and material are not required here.
    const Question form = {
        .title = u"Nytt utskriftsförsök"_s,
        .content = printForm(context, draft),
        .accept = u"Spara utskrift"_s,
        .canAccept = [&] { return hasReadableNumbers(draft); },
        .onAccept = [&] { return context.model.printing().threeDAddPrint(revision, draft.toJson()); },
        .width = 608,
    };
    co_await askAndReload(context, form);
}

Task<> addTest(ThreeDContext context, Id revision)
{
    ThreeDTestDraft draft;
    // A description is what makes a test acceptable. Measurements, next change and outcome do not
    // hold the form back.
    const Question form = {
        .title = u"Nytt fysiskt prov eller test"_s,
        .content = testForm(draft),
        .accept = u"Spara prov"_s,
        .canAccept = [&] { return !isBlank(draft.description); },
        .onAccept = [&] { return context.model.printing().threeDAddTest(revision, draft.toJson()); },
        .width = 578,
    };
    co_await askAndReload(context, form);
}

} // namespace dizur
