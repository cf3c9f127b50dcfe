/*
 * Shows the members of a revision group above the documents that can be added to it. A button
 * closes the dialog with an action and the document it concerns; nothing is changed here. The free
 * function at the end shows a saved group for reading, with no choices.
 */
#include "screens/documents/document_revisions_dialog.h"

#include "widgets/kit/kit.h"

namespace dizur {

DocumentRevisionsDialog::DocumentRevisionsDialog(const RevisionGroup& group, const QList<TechnicalDocument>& candidates)
{
    Views members;
    for (const TechnicalDocument& member : group.members())
        members.push_back(memberRow(member, group.isActive(member)));

    setTitle(u"Revisionshistorik"_s);
    setSize(608);
    // The candidates are built row by row by the list, while the members are made up front as part
    // of its header.
    setBody(virtualList(candidates, [this](const TechnicalDocument& candidate) { return candidateRow(candidate); })
            .header(column({
                text(u"Alla original och lagerkopplingar bevaras. Aktuell revision är ett separat visningsval."_s)
                    .muted(),
                column(members).gap(0),
                divider(),
                title(u"Lägg till redan registrerat dokument (hämtade poster)"_s),
            }))
            .empty(padded({0, 8}, text(u"Inga fler hämtade dokument. Stäng och hämta fler i biblioteket."_s).muted()))
            .gap(4)
            .padding({24, 0}));
    setActions({cancelButton(u"Stäng"_s)});
}

View DocumentRevisionsDialog::memberRow(const TechnicalDocument& member, bool isActive)
{
    // The member is copied into the callback, because the reference is gone once the constructor's
    // loop has ended.
    const auto select = [this, member] { finish({RevisionChoice::Action::Select, member}); };
    return listRow(member.title())
        .subtitle(u"Revision: "_s + member.revision() + u" – "_s + (isActive ? u"Aktuell"_s : u"Tidigare"_s))
        .trailing(isActive ? View(icon(Icon::CheckCircle).color(Tone::Primary)) : textButton(u"Välj aktuell"_s, select))
        .padding({0, 6});
}

View DocumentRevisionsDialog::candidateRow(const TechnicalDocument& candidate)
{
    // The id in the subtitle tells apart candidates that share a title and a revision.
    return listRow(candidate.title())
        .subtitle(u"Revision: "_s + candidate.revision() + u" · #"_s + intText(candidate.id()))
        .trailing(textButton(u"Lägg till"_s, [this, candidate] { finish({RevisionChoice::Action::Add, candidate}); }))
        .padding({0, 6});
}

Task<> showSavedRevisions(Surface* screen, std::optional<RevisionGroup> history)
{
    Views rows;
    // Stands for a missing history; a history without members would give no rows at all.
    if (!history)
        rows.push_back(text(u"Ingen revisionshistorik sparad för detta dokument."_s));
    // Without a history the loop runs over an empty list, so the dereference inside it is never
    // reached.
    for (const TechnicalDocument& member : history ? history->members() : QList<TechnicalDocument>()) {
        const QString standing = history->isActive(member) ? u"Senast aktuell"_s : u"Tidigare"_s;
        rows.push_back(
            listRow(member.title()).subtitle(u"Revision "_s + member.revision() + u" · "_s + standing).padding({0, 6}));
    }
    co_await ask(*screen,
        {.title = u"Sparad revisionshistorik"_s,
            .message = u"Senast sparade serveruppgifter. Aktuell revision kan ha ändrats på servern."_s,
            .content = column(rows).gap(0),
            .accept = {},
            .cancel = u"Stäng"_s,
            .width = 548});
}

} // namespace dizur
