/*
 * Lets the user describe a project's final result and link existing prints, photos and files to
 * it. The four actions ask first where a choice or consent is needed, send their request through
 * the project's API, and then reload the model so that the page shows what the server holds.
 * UnclearWrite and the unknown-outcome errors cover requests whose answer was lost, where the
 * change may have been stored anyway. Linking a print can also create the final result that it is
 * linked to.
 */
#include "screens/printing/final_result_actions.h"

#include "screens/printing/three_d_image_preview.h"

namespace dizur {
namespace {

using enum ThreeDReferenceKind;

// Picks one source of a given kind. A tap on a row finishes the dialog with that candidate's id;
// closing it without a choice gives its caller no value.
class CandidateDialog : public DialogOf<Id> {
public:
    CandidateDialog(ApiService api, ThreeDReferenceKind kind, QList<ThreeDCandidate> candidates)
        : m_api(std::move(api)), m_candidates(std::move(candidates))
    {
        setTitle(kind == Photo  ? u"Välj slutbild"_s
                : kind == Print ? u"Välj faktisk utskrift"_s
                                : u"Välj slutfil / CAD-original"_s);
        setSize(688, 600);
        const auto entry = [this](const ThreeDCandidate& candidate) { return candidateRow(candidate); };
        setBody(column({
            padded({24, 8, 24, 0}, searchField(u"Sök bland befintliga poster"_s, m_search).autofocus()),
            virtualList([this] { return hits(); }, entry).gap(0).padding({12, 0}),
        }));
        setActions({cancelButton()});
    }

private:
    // Limits the rows, not the search: with 400 matches the first 150 in list order are shown, and
    // the rest are reached by typing more.
    static constexpr qsizetype maxHits = 150;

    QList<ThreeDCandidate> hits() const
    {
        // The search text is enough as a key because the candidates do not change after
        // construction. Code that alters m_candidates would also have to reset this cache.
        return m_hits.get(m_search, [this] {
            // Only the query is lower-cased, so searchText must already be in lower case: "PLA" is
            // looked up as "pla" and would miss a text holding "PLA". An empty query matches every
            // candidate.
            const auto matches = [query = m_search.toLower()](
                                     const ThreeDCandidate& candidate) { return candidate.searchText.contains(query); };
            return filtered(m_candidates, matches).mid(0, maxHits);
        });
    }

    View candidateRow(const ThreeDCandidate& candidate)
    {
        const View lead = candidate.kind == Photo
            ? View(threeDImagePreview(m_api, candidate.image, {92, 68}, candidate.label))
            : icon(referenceIcon(candidate.kind));
        // The tap handler copies the id instead of keeping the reference, since it runs long after
        // this call has returned.
        return fileRow(candidate.label)
            .below(caption(candidate.origin.text()).lines(2))
            .leading(lead)
            .onTap([this, id = candidate.id] { finish(id); });
    }

    ApiService m_api;
    QList<ThreeDCandidate> m_candidates;
    QString m_search;
    Memo<QString, QList<ThreeDCandidate>> m_hits;
};

QString defaultTitle(const ThreeDContext& context)
{
    // A blank title counts as none: project 7 without a title is called "3D-projekt 7".
    return nonBlank(context.index().project.title()).value_or(u"3D-projekt "_s + intText(context.model.projectId()));
}

/// `refused` once a save has been refused, so that the field that kept it says so beneath itself.
View finalResultForm(ThreeDFinalResultDraft& draft, const bool& refused)
{
    // The first value of each pair is what the draft stores and sends, the second is what the user
    // reads. Labels can be reworded freely, but the keys must stay as they are.
    const Options<QString> mechanical = {
        {u"ej_bedomd"_s, u"Ej bedömd"_s},
        {u"fardigstalld"_s, u"Mekaniskt färdigställd"_s},
        {u"kraver_andring"_s, u"Kräver ändring"_s},
    };
    const Options<QString> safety = {
        {u"ej_verifierad"_s, u"Ej verifierad"_s},
        {u"kraver_granskning"_s, u"Kräver granskning"_s},
        {u"verifierad_med_underlag"_s, u"Verifierad med dokumenterat underlag"_s},
    };
    // The fields write straight into the draft, which must therefore outlive the form.
    return column().gap(12).of({
        textField(u"Namn (valfritt – projektets namn används annars)"_s, draft.title)
            .helper(u"Standard: "_s + draft.offeredName)
            .autofocus(),
        textArea(u"Sammanfattning"_s, draft.summary, 3, 3),
        textArea(u"Montering / efterarbete"_s, draft.assemblyNotes, 3, 3),
        dropdown(u"Mekanisk status"_s, draft.mechanicalStatus, mechanical),
        dropdown(u"Säkerhet – separat från passform"_s, draft.safetyStatus, safety),
        textArea(u"Säkerhetsunderlag / kvarstående risker"_s, draft.safetyNote, 3, 3).error([&draft, &refused] {
            return refused && draft.lacksSafetyNote() ? u"Minst 15 tecken för den valda statusen."_s : QString();
        }),
        caption(u"Godkända prototyper och utskrifter länkas separat. Ingen status ändrar lagersaldot."_s),
    });
}

// Not a coroutine itself: a draft that fails the check throws during the call, before any request
// is made, and the JSON is taken from the draft at the same moment.
Task<Json> save(const ThreeDProjectModel& model, const ThreeDFinalResultDraft& draft)
{
    checkInput({&draft.safetyStatus, &draft.safetyNote}, [&draft] { draft.check(); });
    // An existing result is saved under its own id. Without one the request carries no id, as for
    // a new result.
    const std::optional<Id> variant = draft.existing ? std::optional(draft.existing->id()) : std::nullopt;
    return failingWith(u"Kunde inte spara slutresultatet: "_s,
        model.printing().threeDSaveFinalResult(model.projectId(), draft.toJson(), variant));
}

Task<Id> createDefaultResult(ThreeDContext context)
{
    const Json created = co_await context.model.printing().threeDSaveFinalResult(
        context.model.projectId(), ThreeDFinalResultDraft::unassessed(defaultTitle(context)));
    // A missing or unreadable id becomes -1, and 0 is turned down by the same test below.
    const Id id = created["id"].optTruncated().value_or(-1);
    // The server took it: only what it stored is unknown.
    if (id < 1)
        throw Error::unclearReceipt(u"Slutresultat saknar ID"_s);
    co_return id;
}

// Finds the result to link to. With none, a default one is created; a single one is taken without
// asking; among several the user chooses, and backing out gives no value.
Task<std::optional<Id>> targetResult(ThreeDContext context)
{
    const auto options = mapped(context.index().finalResults,
        [](const ThreeDFinalResult& result) { return Option<Id>{result.id(), result.title()}; });
    if (options.isEmpty())
        co_return co_await failingWith(u"Kunde inte skapa standard-slutresultat: "_s, createDefaultResult(context));
    if (options.size() == 1)
        co_return options.first().value;
    co_return co_await choose(context.page, u"Välj slutresultat"_s, options);
}

/// False when the link was there already.
Task<bool> addReference(ThreeDContext context, Id result, ThreeDReferenceKind kind, Id source)
{
    const Json answer = co_await context.model.printing().threeDAddFinalReference(
        context.model.projectId(), result, referenceKindKey(kind), source);
    // An answer without the field counts as a newly added link.
    co_return !answer["already_present"].isTrue();
}

Task<bool> confirmUse(Surface& page, const ThreeDPrint& print)
{
    const QString question = u"Utskrift #%1 har status %2. Det innebär inte automatiskt att delen är fysiskt utskriven "
                             "eller godkänd. Koppla bara utskriften om du verkligen använde den i slutprodukten. "
                             "Utskriftsstatusen ändras inte."_s;
    // Both values go into one arg call, so a percent sign in the print's status cannot be mistaken
    // for a placeholder.
    return confirm(page, u"Är denna utskrift faktiskt använd?"_s, question.arg(intText(print.id()), print.result()),
        u"Ja, delen används"_s);
}

} // namespace

Task<> editFinalResult(ThreeDContext context, std::optional<ThreeDFinalResult> existing)
{
    // Zero when editing, so an existing result gets no suffix. For a new one, two earlier results
    // give " – variant 3", and the first gets the plain title.
    const qsizetype others = existing ? 0 : context.index().finalResults.size();
    const QString suffix = others ? u" – variant "_s + intText(others + 1) : QString();
    ThreeDFinalResultDraft draft(existing, defaultTitle(context) + suffix);
    // Created outside the form, so repeated presses on the save button go through the same object.
    UnclearWrite saving(existing ? UnclearWrite::changed : UnclearWrite::stored);
    bool refused = false;
    const Question form = {
        .title = existing ? u"Redigera slutresultat"_s : u"Nytt slutresultat"_s,
        .content = finalResultForm(draft, refused),
        .accept = u"Spara"_s,
        .onAccept =
            [&] {
                // Worked out anew at every press, so the message beneath the safety note goes away
                // once the note is long enough. The save checks the draft as well and throws if it
                // does not pass.
                refused = draft.lacksSafetyNote();
                return saving.attempt([&] { return save(context.model, draft); }, [&] { return context.model.load(); });
            },
        .width = 628,
    };
    if (co_await ask(context.page, form))
        co_await context.model.reloadAndSay(u"Slutresultatet sparat utan att ändra originalfiler eller lager."_s);
}

Task<> usePrintInFinalResult(ThreeDContext context, ThreeDPrint print)
{
    // Another change to a print is under way, so the press is ignored. The hold taken further down
    // is what makes a second press end here.
    if (context.model.changingPrint)
        co_return;
    // A print that is recorded as printed needs no question. For others the user must confirm that
    // the part really was used.
    if (!print.wasPrinted() && !co_await confirmUse(context.page, print))
        co_return;
    const auto changing = context.model.changingPrint.hold();
    // Collects the message for either result, since co_await is not allowed inside a catch block
    // and the reload has to wait until after it.
    QString outcome;
    try {
        const std::optional<Id> result = co_await targetResult(context);
        // The user backed out of choosing among several results. Nothing has been sent, so no
        // reload is needed.
        if (!result)
            co_return;
        const bool added = co_await failingWith(
            u"Kunde inte lägga utskriften i slutresultatet: "_s, addReference(context, *result, Print, print.id()));
        outcome = added ? u"Utskriften kopplades till slutresultatet. Lager och utskriftsstatus är oförändrade."_s
                        : u"Utskriften är redan kopplad – ingen dubblett skapad."_s;
    } catch (const Error& error) {
        // What is stored is read below, whatever became of the request.
        outcome = error.isOutcomeUnknown() ? joinSentences(error.message(), UnclearWrite::stored) : error.message();
    }
    // After a failure too, since the final result may have been created.
    co_await context.model.reloadAndSay(outcome);
}

Task<> chooseFinalReference(ThreeDContext context, ThreeDFinalResult result, ThreeDReferenceKind kind)
{
    const QList<ThreeDCandidate> candidates = context.index().candidatesOf(kind);
    if (candidates.isEmpty())
        co_return context.page.showMessage(u"Inga källposter för denna typ finns i projektet."_s);
    // The dialog gets a list of its own, fixed at this moment. A source that is linked already can
    // still be chosen, and is then reported as present instead of being linked twice.
    const std::optional<Id> source = co_await context.page.open<CandidateDialog>(context.model.api(), kind, candidates);
    if (!source)
        co_return;
    const bool added = co_await UnclearWrite::after(
        failingWith(u"Kunde inte länka källposten: "_s, addReference(context, result.id(), kind, *source)),
        [&] { return context.model.load(); });
    co_await context.model.reloadAndSay(added ? u"Kopplingen sparad. Källfilen är oförändrad."_s
                                              : u"Kopplingen fanns redan – ingen dubblett skapad."_s);
}

Task<> removeFinalReference(ThreeDContext context, ThreeDFinalResult result, ThreeDReference reference)
{
    // Nothing is sent without consent. The result and the reference are held by value, so they
    // remain usable however long the question stays open.
    if (!co_await confirmDestructive(context.page, u"Ta bort från slutresultatet?"_s,
            u"Endast kopplingen tas bort. Originalfilen, utskriften och historiken bevaras."_s, u"Ta bort koppling"_s))
        co_return;
    co_await UnclearWrite::after(
        failingWith(u"Kunde inte ta bort kopplingen: "_s,
            context.model.printing().threeDRemoveFinalReference(
                context.model.projectId(), result.id(), reference.id())),
        [&] { return context.model.load(); }, UnclearWrite::deleted);
    // After a removal the reload is silent: the missing link in the list is the confirmation.
    co_await context.model.load();
}

Icon referenceIcon(ThreeDReferenceKind kind)
{
    // Every kind other than a print or a photo gets the document icon, including one added to the
    // enum later.
    return kind == Print ? Icon::Print : kind == Photo ? Icon::Image : Icon::Description;
}

} // namespace dizur
