/*
 * Shows the part of a project's journal that works without the server: a composer for text notes,
 * the list of notes that wait to be sent, and the dialogs that change or remove one. The notes and
 * the draft live in workspace.notes; the views read them from there and hand changes back to it. A
 * sync that booked something ends in reloadFromReadCopy(), which also guards the draft when the
 * project is read anew.
 */
#include "screens/projects/journal/offline_note_views.h"

#include "screens/projects/project_views.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// A result of 0 also covers a flush that did not run, because another was under way or the server
// did not answer. The project is then left as it is.
Task<> manualJournalSync(ProjectWorkspace& workspace)
{
    if (co_await workspace.notes.flush() > 0)
        co_await reloadFromReadCopy(workspace);
}

Task<> editNote(ProjectWorkspace& workspace, OfflineJournalEntry note)
{
    // The form's fields write into these two locals and onAccept reads them by reference. They
    // live in the coroutine's frame, so the dialog has to be awaited here.
    QString type = note.entryType;
    QString content = note.text;
    const View form = column().gap(12).of({
        journalTypeChoice(type),
        textArea(u"Text"_s, content, 3, 12).maxLength(maxJournalTextLength).autofocus(),
    });
    const Question question{
        .title = u"Ändra osynkroniserad anteckning"_s,
        .content = form,
        .accept = u"Spara lokalt"_s,
        // Stored before the dialog closes, so that a refusal leaves what was typed in it.
        .onAccept = [&] { workspace.notes.edit(note, type, content); },
        .width = 650,
    };
    co_await ask(workspace.page, question);
}

Task<> removeNote(ProjectWorkspace& workspace, OfflineJournalEntry note)
{
    if (co_await confirmDestructive(workspace.page, u"Ta bort lokal anteckning?"_s,
            u"Detta är en osynkroniserad anteckning och har inte skickats till servern."_s, u"Ta bort"_s))
        workspace.notes.remove(note);
}

// Whether the note can be edited is tested first. What is neither editable nor a problem has been
// claimed for sending and still lacks its receipt.
std::pair<Icon, QString> stateOf(const OfflineJournalEntry& note)
{
    if (note.editable())
        return {Icon::EditNote, u"Kan ändras lokalt"_s};
    if (note.state == OfflineJournalEntry::State::Problem)
        return {Icon::ErrorOutline, u"Synk kräver åtgärd"_s};
    return {Icon::CloudUpload, u"Synk påbörjad; väntar på bekräftelse"_s};
}

View noteRow(ProjectWorkspace& workspace, const OfflineJournalEntry& note)
{
    const auto [glyph, state] = stateOf(note);
    const QString time = note.createdAt.toLocal().iso().replace(u'T', u' ');
    // The note is copied into both actions, since the reference points into the queue's list,
    // which a reload replaces while a dialog may be open.
    const auto edit = [&workspace, note] { return editNote(workspace, note); };
    const auto remove = [&workspace, note] { return removeNote(workspace, note); };
    return row({
        icon(glyph).size(20),
        column({text(note.text).lines(3), caption(QStringList{note.entryType, time, state}.join(u" · "))})
            .gap(2)
            .grow(),
        iconButton(Icon::Edit, u"Ändra lokal anteckning"_s, edit).dense().visibleWhen(note.editable()),
        iconButton(Icon::DeleteOutline, u"Ta bort osynkroniserad anteckning"_s, remove)
            .dense()
            .visibleWhen(note.editable()),
        icon(Icon::Lock).size(18).hiddenWhen(note.editable()),
    });
}

} // namespace

Task<> reloadFromReadCopy(ProjectWorkspace& workspace)
{
    // Read before the load, which may change isOffline(). With a draft of "R12 ok", a load that
    // reaches the server clears it; one that ends on the read copy again keeps it.
    const bool writing = workspace.isOffline() && !isBlank(workspace.notes.draftText);
    if (writing && !co_await confirmDiscard(workspace.page))
        co_return;
    co_await workspace.load();
    if (writing && !workspace.isOffline())
        workspace.notes.draftText.clear();
}

View offlineJournalComposer(ProjectWorkspace& workspace)
{
    OfflineNotes& notes = workspace.notes;
    const auto save = [&workspace] {
        // While the workspace is busy a press does nothing, and the text stays in the draft.
        if (!workspace.busy)
            workspace.notes.saveDraft();
    };
    const View foot = row({
        caption(u"Endast text i denna fas. Gamla serveranteckningar är låsta offline."_s).grow(),
        filledButton(u"Lägg till lokalt"_s, Icon::Save, save),
    });
    return titledCard(u"Ny journalanteckning · sparas lokalt"_s,
        {textArea({}, notes.draftText, 2, 6).hint(u"Vad har du mätt, gjort eller kommit fram till?"_s), foot},
        journalTypeChoice(notes.draftType).width(160));
}

View localJournalQueuePanel(ProjectWorkspace& workspace)
{
    const OfflineNotes& notes = workspace.notes;
    // The button shows as busy only while notes are being sent, not during the server check before
    // that. A press during the check is answered by flush() with 0.
    const View sync = textButton(u"Synka"_s, Icon::Sync, [&workspace] { return manualJournalSync(workspace); })
                          .dense()
                          .busyWhile([&notes] { return notes.isSyncing(); });
    const View rows =
        forEach(&notes.queued(), [&workspace](const OfflineJournalEntry& note) { return noteRow(workspace, note); });
    return titledCard(u"Lokalt sparade · väntar på synk"_s,
        {errorLine(&notes.error()), scrollable(rows).padding({0, 0, 12, 0}).maxHeight(220)}, sync)
        .hiddenWhen([&notes] { return notes.queued().isEmpty(); });
}

} // namespace dizur
