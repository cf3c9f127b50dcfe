/*
 * Flattens a project's tree of parts, revisions, files, prints and tests into lists that each
 * remember their origin. The constructor does all the work: it walks the tree, adds the notes to
 * the events, gathers what the final results refer to, and sorts last.
 */
#include "models/printing/three_d_index.h"

namespace dizur {

// The links and parts are read from the member project, not from the moved record, so project has
// to stay declared before them.
ThreeDIndex::ThreeDIndex(ThreeDProject record, QList<ThreeDFinalResult> results, const QList<ThreeDNote>& notes)
    : project(std::move(record)), finalResults(std::move(results)), links(project.links()), parts(project.parts())
{
    for (const ThreeDPart& part : std::as_const(parts)) {
        const Id partId = part.id();
        for (const ThreeDRevision& revision : part.revisions())
            addRevision(revision, {partId, revision.id(), part.name(), revision.label()});
    }
    for (const ThreeDNote& note : notes)
        events.append(ThreeDEvent::of(note));
    for (const ThreeDFinalResult& result : std::as_const(finalResults)) {
        for (const ThreeDReference& reference : result.references())
            addReference(reference);
    }
    // Sorted once everything is gathered, since addRevision() appends in the order of the tree and
    // the notes come after it.
    prints = newestCreatedFirst(prints);
    events = inJournalOrder(events);
}

std::optional<ThreeDOrigin> ThreeDIndex::findRevision(std::optional<Id> id) const
{
    // An empty id equals no revision's id, so it finds nothing.
    return firstWhere(revisions, [id](const ThreeDOrigin& origin) { return origin.revisionId == id; });
}

QList<ThreeDCandidate> ThreeDIndex::candidatesOf(ThreeDReferenceKind kind) const
{
    return filtered(candidates, [kind](const ThreeDCandidate& candidate) { return candidate.kind == kind; });
}

void ThreeDIndex::addRevision(const ThreeDRevision& revision, const ThreeDOrigin& origin)
{
    using enum ThreeDReferenceKind;
    revisions.append(origin);
    events.append(ThreeDEvent::of(revision, origin));
    for (const ThreeDFile& file : revision.files()) {
        const bool isImage = file.group() == ThreeDFileGroup::Images;
        // An image is offered as a Photo and not also as a File, so it stands once among the
        // candidates. It is also the only kind of file that goes into photos.
        candidates.append(
            {isImage ? Photo : File, file.id(), file.name(), origin, origin.searchText(file.name()), file.image()});
        if (isImage)
            photos.append({file, origin});
    }
    for (const ThreeDPrint& print : revision.prints()) {
        const QString label = u"Utskrift #%1 · %2"_s.arg(intText(print.id()), print.result(u"Ej bedömd"_s));
        candidates.append({Print, print.id(), label, origin, origin.searchText(label), {}});
        prints.append({print, origin});
        // Adds 1 for a booked print, also for one whose total has been corrected to 0.
        bookedPrints += print.isBooked();
        events.append(ThreeDEvent::of(print, origin));
    }
    for (const ThreeDTest& test : revision.tests())
        events.append(ThreeDEvent::of(test, origin));
}

void ThreeDIndex::addReference(const ThreeDReference& reference)
{
    // References to plain files are passed over. The ids go into sets, so a print that two final
    // results refer to counts once.
    if (reference.kind() == ThreeDReferenceKind::Print)
        usedPrintIds.insert(reference.sourceId());
    else if (reference.kind() == ThreeDReferenceKind::Photo)
        finalPhotoIds.insert(reference.sourceId());
}

} // namespace dizur
