/*
 * Turns revisions, prints, tests and notes into one kind of event so that they can share a
 * journal, and carries a note through its form to JSON. Each of() chooses the title, context and
 * detail, and eventFor() fills in the rest from the record. Events are dated by their
 * registration, except that a note may give a day of its own. inJournalOrder() then puts them
 * together.
 */
#include "models/printing/three_d_journal.h"

#include "core/text.h"
#include "core/timestamp.h"

namespace dizur {
namespace {

ThreeDEvent eventFor(ThreeDEvent::Type type, const ThreeDRecord& record, const QString& title, const QString& context,
    const QString& detail, std::variant<ThreeDOrigin, ThreeDNote> source)
{
    const ThreeDCreated created = record.created();
    // Holds lower case only, so a search has to be lowered before it is compared with this. The
    // dates are not part of it.
    const QString searchText = (title + u' ' + context + u' ' + detail).toLower();
    return {type, title, context, detail, record.createdAt(), created, created.time, searchText, std::move(source)};
}

} // namespace

ThreeDNoteDraft::ThreeDNoteDraft(std::optional<ThreeDNote> edited) : existing(std::move(edited))
{
    // A new entry starts from an empty note, whose getters supply the start values, such as
    // "anteckning" for the kind.
    const ThreeDNote start = existing.value_or(ThreeDNote());
    title = start.title();
    text = start.text();
    kind = start.kind();
    occurredOn = start.occurredOn();
    revisionId = start.revisionId();
}

void ThreeDNoteDraft::check() const
{
    if (isBlank(title) || isBlank(text))
        throw Error::argument(u"Ange både rubrik och journaltext."_s);
    // Uses the same test as the date field, so a draft whose date field shows no refusal is not
    // refused for its date here.
    if (const QString refusal = dateRefusal(); !refusal.isEmpty())
        throw Error::argument(refusal);
}

QString ThreeDNoteDraft::dateRefusal() const
{
    // The journal sorts by this text, so a date in another form would stand in the wrong place.
    return isBlank(occurredOn) || parseDay(occurredOn) ? QString()
                                                       : u"Ange händelsedatum som ÅÅÅÅ-MM-DD, t.ex. 2025-03-09."_s;
}

Json ThreeDNoteDraft::toJson() const
{
    const Json body = Json::object({
        {"title", trim(title)},
        {"text", trim(text)},
        {"kind", kind},
        {"occurred_on", nonBlank(occurredOn)},
        {"revision_id", revisionId},
    });
    // Sent for an edit only, and taken from the record that the draft was opened with.
    return existing ? body.with("expected_updated_at", (*existing)["updated_at"]) : body;
}

ThreeDEvent ThreeDEvent::of(const ThreeDRevision& revision, const ThreeDOrigin& origin)
{
    // A revision without notes is described by its files instead, for example "3 bifogade filer".
    const QString detail =
        isBlank(revision.notes()) ? intText(revision.files().size()) + u" bifogade filer"_s : revision.notes();
    return eventFor(Type::Revision, revision, u"Revision "_s + revision.label(), origin.text(), detail, origin);
}

ThreeDEvent ThreeDEvent::of(const ThreeDPrint& print, const ThreeDOrigin& origin)
{
    const QString title = u"Utskriftsförsök · "_s + print.result(u"Ej bedömt"_s);
    return eventFor(Type::Print, print, title, origin.text(), print.summary(), origin);
}

ThreeDEvent ThreeDEvent::of(const ThreeDTest& test, const ThreeDOrigin& origin)
{
    const QString title = u"Fysiskt prov · "_s + test.outcome(u"Ej bedömt"_s);
    return eventFor(Type::Test, test, title, origin.text(), test.description(), origin);
}

ThreeDEvent ThreeDEvent::of(const ThreeDNote& note)
{
    ThreeDEvent event =
        eventFor(Type::Note, note, note.title(), u"Manuell journal · "_s + note.kind(), note.text(), note);
    // A note registered on 12 March about 2025-03-09 is thus dated 9 March. A text that cannot be
    // read leaves the date empty instead of keeping the registration time, and the note is then
    // placed by when it was created.
    if (!note.occurredOn().isEmpty())
        event.date = Timestamp::parse(note.occurredOn());
    return event;
}

QList<ThreeDEvent> inJournalOrder(const QList<ThreeDEvent>& events)
{
    // Not transitive when a date cannot be read, so it is for sortStably() alone.
    const auto isLater = [](const ThreeDEvent* a, const ThreeDEvent* b) {
        // Creation decides when the dates are equal, as for two notes about the same day, and when
        // either date is missing.
        return a->date && b->date && a->date != b->date ? a->date > b->date
                                                        : threeDCreatedOrder(a->created, b->created);
    };
    // Sorts pointers into the caller's list, which stays as it is, and copies the events once when
    // their order is settled.
    auto order = mapped(events, [](const ThreeDEvent& event) { return &event; });
    sortStably(order, isLater);
    return mapped(order, [](const ThreeDEvent* event) { return *event; });
}

} // namespace dizur
