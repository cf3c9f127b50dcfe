/*
 * Shows the project's journal: key figures, a shortcut to the final results, filters, and one row
 * per event. Events come from different sources, and a tap on a row either edits a note or opens
 * the revision the event came from. New and existing notes share one form and one draft, which is
 * checked and then sent to the server. After a successful save the model is reloaded, so the rows
 * come from fresh data.
 */
#include "screens/printing/three_d_sections.h"

namespace dizur {
namespace {

using Type = ThreeDEvent::Type;

// The fields write straight into the draft, so the caller has to keep it alive until the form is
// closed.
View noteForm(const ThreeDContext& context, ThreeDNoteDraft& draft)
{
    // The first text of each pair is the value stored in the draft, the second is what the user
    // sees. Changing a first text changes the data, not just the wording.
    const Options<QString> kinds = {
        {u"anteckning"_s, u"Anteckning"_s},
        {u"matning"_s, u"Mätning"_s},
        {u"beslut"_s, u"Beslut"_s},
        {u"montering"_s, u"Montering"_s},
        {u"slutresultat"_s, u"Slutresultat"_s},
    };
    auto revisions = context.revisionOptions();
    // An empty revision id is a real choice here: the note then belongs to the project as a whole.
    revisions.prepend({std::nullopt, u"Projektgemensam anteckning"_s});
    return column().gap(12).of({
        textField(u"Rubrik"_s, draft.title).autofocus(),
        textArea(u"Vad gjorde vi och vad blev resultatet?"_s, draft.text, 6, 6),
        textField(u"Händelsedatum, valfritt (ÅÅÅÅ-MM-DD)"_s, draft.occurredOn).error([&draft] {
            return draft.dateRefusal();
        }),
        dropdown(u"Typ av händelse"_s, draft.kind, kinds),
        dropdown(u"Koppla till revision (valfritt)"_s, draft.revisionId, revisions),
    });
}

Task<Json> save(const ThreeDProjectModel& model, const ThreeDNoteDraft& draft)
{
    // Picks the fields a refusal is tied to, identified by their addresses in the draft. A blank
    // title or text comes first: with a blank title and a bad date, title and text are named and
    // the date is not. When both are filled in, the date is named.
    const bool untitled = isBlank(draft.title) || isBlank(draft.text);
    checkInput(untitled ? QList<const void*>{&draft.title, &draft.text} : QList<const void*>{&draft.occurredOn},
        [&draft] { draft.check(); });
    // The id decides between the two kinds of save: with an id the existing entry is updated,
    // without one a new entry is made.
    const std::optional<Id> entry = draft.existing ? std::optional(draft.existing->id()) : std::nullopt;
    return failingWith(u"Kunde inte spara journalanteckningen: "_s,
        model.printing().threeDSaveJournalEntry(model.projectId(), draft.toJson(), entry));
}

Task<> editJournalEntry(ThreeDContext context, std::optional<ThreeDNote> existing = {})
{
    // The draft and the write state live in this coroutine's frame, which lasts until the dialog
    // has been answered. That is why the lambdas below may capture them by reference.
    ThreeDNoteDraft draft(existing);
    UnclearWrite creating;
    const auto store = [&] { return save(context.model, draft); };
    const Question form = {
        .title = existing ? u"Redigera anteckning"_s : u"Ny journalanteckning"_s,
        .content = noteForm(context, draft),
        .accept = u"Spara"_s,
        .canAccept = [&draft] { return draft.dateRefusal().isEmpty(); },
        .onAccept =
            [&] {
                const Reload reload = [&] { return context.model.load(); };
                // A new note goes through the one `creating` object, declared outside the handler
                // so that a second press of the save button meets the state left by the first. An
                // edit is aimed at a known id and needs no such memory between presses.
                return existing ? UnclearWrite::once(store, reload, UnclearWrite::changed)
                                : creating.attempt(store, reload);
            },
        .width = 588,
    };
    // A dismissed form skips this step, so nothing is reloaded and no message appears.
    if (co_await ask(context.page, form))
        co_await context.model.reloadAndSay(u"Journalanteckningen sparad. Historiska importer är oförändrade."_s);
}

View figures(const ThreeDIndex& index)
{
    // Each badge takes a function that reads the index again, so the index must outlive the view.
    return wrap({
        badge([&index] { return intText(index.parts.size()) + u" delgrupper"_s; }),
        badge([&index] { return intText(index.prints.size()) + u" registrerade utskrifter"_s; }),
        badge([&index] { return intText(index.bookedPrints) + u" lagerbokförda utskrifter"_s; }),
        badge([&index] { return intText(index.photos.size()) + u" bildkopplingar"_s; }),
    });
}

View finalResultsCard(ThreeDContext context)
{
    const auto state = [context] {
        // The count doubles as the condition: 0 selects the sentence saying that nothing has been
        // chosen, 1 or more is written out in front of the other one.
        const qsizetype count = context.index().finalResults.size();
        return count ? intText(count) + u" slutresultat. Visa använda utskrifter och slutliga CAD/STL-filer."_s
                     : u"Slutresultat är ännu inte utvalt. Godkända delar väljs manuellt."_s;
    };
    const auto show = [context] { context.model.section = ThreeDSection::FinalResults; };
    return card().padding({16, 8}).of(row().gap(12).of({
        icon(Icon::Verified).color(Tone::Primary),
        text(state).grow(),
        textButton(u"Visa slutresultat"_s, show),
    }));
}

Icon iconOf(Type type)
{
    switch (type) {
    case Type::Print: return Icon::Print;
    case Type::Test: return Icon::FactCheck;
    case Type::Note: return Icon::EditNote;
    // Revisions land here, as does any event type added later without an icon of its own.
    default: return Icon::History;
    }
}

} // namespace

View journalSection(ThreeDContext context)
{
    // The empty option stands for no restriction on type, which keeps it apart from the four real
    // types.
    const Options<std::optional<Type>> types = {
        {std::nullopt, u"Alla händelser"_s},
        {Type::Revision, u"Revisioner"_s},
        {Type::Print, u"Utskrifter"_s},
        {Type::Test, u"Prov"_s},
        {Type::Note, u"Anteckningar"_s},
    };
    const auto write = [context] { return editJournalEntry(context); };
    return column().gap(12).of({
        figures(context.index()),
        finalResultsCard(context),
        row({
            title(u"Arbetsjournal"_s).grow(),
            filledButton(u"Ny anteckning"_s, Icon::Add, write).disabledWhen(context.loading()),
        }),
        caption(u"Registreringstid används när händelsedatum saknas. Importerade tider är inte säkra datum för "
                "konstruktion, utskrift eller fysiskt prov."_s),
        searchField(u"Sök i journalen"_s, context.model.filters.journalSearch),
        choiceChips(context.model.filters.eventType, types),
        nothingListed(Icon::MenuBook, u"Inga journalhändelser matchar filtret."_s).visibleWhen([context] {
            return context.model.rows().isEmpty();
        }),
    });
}

View sectionRow(ThreeDContext context, const ThreeDEvent& event)
{
    // The source holds either a note or the origin of a revision. For anything but a note this
    // pointer is null, which leaves the event date out.
    const ThreeDNote* note = std::get_if<ThreeDNote>(&event.source);
    const QString day = note && !note->occurredOn().isEmpty() ? u"Händelsedatum: "_s + note->occurredOn() : QString();
    // An empty day is dropped together with its line break. A dated note gets two lines here,
    // other events get just the time of registration.
    const QString times = joinNonEmpty({day, u"Registrerat: "_s + threeDLocalTime(event.createdAt)}, u"\n");
    // The source is copied into the handler because the event is passed by reference. std::get
    // throws if the variant holds something else, so a new kind of source needs its own branch
    // before that call. The revision branch opens at once and returns a finished task, as both
    // branches must have the same return type.
    const auto open = [context, source = event.source] {
        if (const ThreeDNote* written = std::get_if<ThreeDNote>(&source))
            return editJournalEntry(context, *written);
        context.model.openRevision(std::get<ThreeDOrigin>(source));
        return ready();
    };
    // The detail gives up a line when the event date takes one: 2 + 2 lines with a date, 3 + 1
    // without, so the row's maximum height stays the same.
    return listRow(event.title)
        .below(caption(event.context).lines(1))
        .below(text(event.detail).lines(day.isEmpty() ? 3 : 2))
        .below(caption(times))
        .leading(iconOf(event.type))
        .trailing(Icon::ChevronRight)
        .onTap(open)
        .asCard();
}

} // namespace dizur
