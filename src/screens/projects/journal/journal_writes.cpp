/*
 * Carries out the journal's changes on the server: saving a new segment, editing, deleting and
 * moving entries. Each one checks first whether the change is allowed, then sends it and brings
 * the workspace up to date, mostly by a reload. Saving takes several requests, so a failure
 * halfway is undone by deleting the new entry. Moving shows the new order at once and puts the old
 * one back if the server refuses. Parameters such as entries, texts and blocks are taken by value
 * because the coroutines use them after suspending.
 */
#include "screens/projects/journal/journal_writes.h"

#include "core/lists.h"
#include "screens/projects/journal/journal_browser.h"
#include "screens/projects/project_views.h"
#include "screens/projects/publishing/dummies_publishing.h"
#include "services/media/annotation_sidecar.h"
#include "widgets/kit/kit.h"

#include <QHash>

namespace dizur {
namespace {

// Edit and delete read the entry's id without a further check, so they rely on this test having
// passed.
bool isChangeable(const ProjectSession& session, const JournalEntry& entry)
{
    return entry.id() && session.isOnline() && !entry.isSystem();
}

Id idOf(const Json& answer)
{
    return answer["id"].asTruncated();
}

// The upload comes first because the pending dummies are published with the id that the server
// gives the picture. A path without annotations is sent with an empty text.
Task<Id> uploadSegmentImage(ProjectWorkspace& workspace, Id entryId, QString path)
{
    const ProjectImageUpload upload{.path = path,
        .kind = u"worklog"_s,
        .annotationsJson = annotationsForPath(path).value_or(QString()),
        .logEntryId = entryId};
    const Id imageId = idOf(co_await workspace.api().projects().uploadProjectImage(workspace.projectId(), upload));
    co_await workspace.area<DummiesPublishing>().publishPendingDummiesForPath(path, imageId);
    co_return imageId;
}

// Uploads run one after another, in the order of the blocks. Text A, inline picture 41, attachment
// 42 and text B give the content A, 41, B; picture 42 belongs to the entry only through the
// logEntryId of its upload.
Task<> storeContent(ProjectWorkspace& workspace, Id entryId, QList<JournalDraftBlockData> blocks)
{
    JournalBlocks content;
    for (const JournalDraftBlockData& block : std::as_const(blocks)) {
        if (!block.isImage())
            content.append({.text = block.text});
        else if (const Id imageId = co_await uploadSegmentImage(workspace, entryId, block.imagePath); block.isInline)
            content.append({.imageId = imageId});
    }
    co_await workspace.api().projects().updateProjectLog(workspace.projectId(), entryId, encodeJournalContent(content));
}

Task<> storeSegment(ProjectWorkspace& workspace, QString entryType, QString text, QList<JournalDraftBlockData> blocks)
{
    const ProjectsApi server = workspace.api().projects();
    // The entry has to exist before its pictures, which are uploaded with its id, and the content
    // has to come last, since it refers to the ids of the pictures.
    const Id entryId = idOf(co_await server.addProjectLog(workspace.projectId(), entryType, text));
    if (const std::optional<Error> failure = co_await failureOf(storeContent(workspace, entryId, blocks))) {
        // The server removes the pictures that were uploaded for it too.
        if (co_await failureOf(server.deleteProjectLog(workspace.projectId(), entryId))) {
            // The entry stays, with what was uploaded for it.
            Error stays = *failure;
            stays.setOutcomeUnknown();
            throw stays;
        }
        // Nothing of it is stored now, whatever became of the upload.
        throw Error(failure->message(), failure->kind());
    }
}

// Text is edited directly in the block, whereas a picture is only shown as a row, so its id and
// its place go back unchanged.
View blockEditor(JournalBlock& block, const QString& label)
{
    if (!block.imageId)
        return textArea(label, block.text, 3, 5);
    return listRow(u"Bildblock"_s)
        .subtitle(u"Bild #"_s + intText(*block.imageId) + u" · placeringen bevaras"_s)
        .leading(Icon::Image)
        .asCard();
}

Question segmentForm(QString& entryType, JournalBlocks& blocks, bool structured, bool refused)
{
    Views fields{journalTypeChoice(entryType)};
    // The number is the place among all blocks, pictures included: in text, picture, text the two
    // fields are called "Textstycke 1" and "Textstycke 3".
    for (qsizetype i = 0; i < blocks.size(); ++i)
        fields.push_back(blockEditor(blocks[i], structured ? u"Textstycke "_s + intText(i + 1) : u"Text"_s));
    // The form refers to the caller's blocks and names the refused fields by the addresses of
    // their texts. The list must therefore stay alive and keep its size while the form is open.
    const auto check = [&blocks] {
        if (joinJournalTexts(blocks).isEmpty()) {
            throw RefusedInput(u"Arbetssegmentet måste innehålla text."_s,
                mapped(blocks, [](const JournalBlock& block) -> const void* { return &block.text; }));
        }
    };
    return {.title = u"Redigera arbetssegment"_s,
        .content = column(fields),
        .accept = u"Spara ändringar"_s,
        .onAccept = check,
        .dismissible = false,
        .width = 760,
        .holdsInput = refused};
}

QString deletionText(qsizetype imageCount)
{
    if (imageCount == 0)
        return u"Anteckningen tas bort permanent."_s;
    return u"Anteckningen och "_s + imageCountText(imageCount, u"kopplade"_s)
        + u" tas bort permanent. Originalfilerna i Dizur tas bort tillsammans med segmentet."_s;
}

/// The server's rows, each with the origin that its entry had.
QList<JournalEntry> keepingOrigins(const JsonList& rows, const QList<JournalEntry>& before)
{
    QHash<Id, Json> known;
    for (const JournalEntry& entry : before)
        known.insert(entry.id().value_or(0), entry);
    // Rows are matched with the earlier entries by id, and the order is that of the rows. A row
    // whose id was not known before is merged onto an empty value.
    return mapped(rows,
        [&](const Json& row) { return JournalEntry(known.value(JournalEntry(row).id().value_or(0)).merge(row)); });
}

} // namespace

Task<SegmentSaved> saveJournalSegment(
    ProjectWorkspace& workspace, QString entryType, QList<JournalDraftBlockData> blocks)
{
    // Nothing is awaited between this test and the hold on busy below, so a second save cannot
    // slip in between them.
    if (!workspace.isServer() || workspace.busy)
        co_return SegmentSaved::No;
    const QString text =
        joinJournalTexts(mapped(blocks, [](const JournalDraftBlockData& block) { return JournalBlock{block.text}; }));
    // A text of exactly the maximum length is still accepted. The check comes before any request,
    // so a refused draft leaves nothing on the server.
    if (text.size() > maxJournalTextLength) {
        workspace.page.showMessage(u"Arbetssegmentet är större än det tekniska skyddstaket på 250 000 tecken."_s);
        co_return SegmentSaved::No;
    }
    const auto busy = workspace.busy.hold();
    // A segment of pictures alone has no text of its own and is stored under "Bilddokumentation".
    const auto store = [&] { return storeSegment(workspace, entryType, orElse(text, u"Bilddokumentation"_s), blocks); };
    const std::optional<Error> failure =
        co_await failureOf(UnclearWrite::once(store, [&workspace] { return workspace.load(); }));
    if (failure) {
        workspace.page.showMessage(failure->text());
        // The two failures are kept apart: No means that nothing is stored, Unknown that the entry
        // may be on the server after all.
        co_return failure->isOutcomeUnknown() ? SegmentSaved::Unknown : SegmentSaved::No;
    }
    co_await workspace.load();
    co_return SegmentSaved::Yes;
}

Task<> editJournalSegment(ProjectWorkspace& workspace, JournalEntry entry)
{
    if (!isChangeable(workspace, entry))
        co_return;
    const bool structured = entry.blocks().has_value();
    QString entryType = entry.entryType();
    JournalBlocks blocks = entry.blocks().value_or(JournalBlocks());
    // This also holds for an empty list. An entry without blocks thus gets one field with its
    // text, and one with only picture 41 becomes text, picture 41. Without that field the form
    // could not be accepted, as it demands some text.
    if (std::ranges::all_of(blocks, [](const JournalBlock& block) { return block.imageId.has_value(); }))
        blocks.prepend({.text = entry.text()});

    // After a failure the form comes back with what was typed.
    bool refused = false;
    // The exchange gives false in the first round and true in each later one, which tells the form
    // that it already holds input. The loop ends when the user cancels or the update succeeds.
    while (co_await ask(workspace.page, segmentForm(entryType, blocks, structured, std::exchange(refused, true)))) {
        const QString text = joinJournalTexts(blocks);
        // An entry that had no blocks is sent without content, so an edit does not turn it into a
        // structured one.
        const auto content = structured ? std::optional(encodeJournalContent(blocks)) : std::nullopt;
        if (co_await workspace.reloadAfter(workspace.api().projects().updateProjectLog(
                workspace.projectId(), *entry.id(), content, entryType, text)))
            co_return;
    }
}

Task<> deleteJournalSegment(ProjectWorkspace& workspace, JournalEntry entry)
{
    if (!isChangeable(workspace, entry))
        co_return;
    const QString message = deletionText(imagesForLog(entry, workspace.images).size());
    if (!co_await confirmDestructive(workspace.page, u"Radera hela arbetssegmentet?"_s, message, u"Radera segment"_s))
        co_return;
    co_await workspace.reloadAfter(
        workspace.api().projects().deleteProjectLog(workspace.projectId(), *entry.id()), UnclearWrite::deleted);
}

Task<> reorderJournal(ProjectWorkspace& workspace, std::optional<Id> dragged, std::optional<Id> onto)
{
    // The server takes the ids as the whole order. A move sent beside one still under way would send the order that
    // the other only hoped for, and store it even when that one is refused; so each waits for the one before it, and
    // starts from the order that it left.
    const auto turn = co_await workspace.area<JournalBrowser>().moves.enter();
    const auto ids = mapped(workspace.log, &JournalEntry::id);
    const qsizetype from = ids.indexOf(dragged);
    // An id that is not in the log gives -1, so the smaller of the two positions shows whether
    // either is missing. Dropping an entry on itself gives equal positions, and nothing is sent.
    const qsizetype to = ids.indexOf(onto);
    // The entries that a search found must never be sent.
    if (!workspace.isOnline() || !workspace.hasWholeJournal() || from == to || std::min(from, to) < 0)
        co_return;
    const QList<JournalEntry> before = workspace.log;
    const int revision = workspace.revision();
    // The move is shown before the server answers: with 1, 2, 3 a move from 0 to 2 gives 2, 3, 1.
    // The request reads its ids from this changed log.
    workspace.log.move(from, to);
    // Starting from the old order makes the refusal simple: if the request throws, this is left
    // untouched and puts the entries back where they were.
    QList<JournalEntry> after = before;
    const auto reorder = [&] {
        return workspace.api().projects().reorderProjectLog(workspace.projectId(), mapped(workspace.log, idOf));
    };
    try {
        after = keepingOrigins(
            co_await UnclearWrite::once(reorder, [&] { return workspace.load(); }, UnclearWrite::moved), before);
    } catch (const Error& error) {
        workspace.page.showMessage(error.text());
    }
    // A reload in the meantime knows better.
    if (workspace.revision() == revision)
        workspace.log = after;
}

} // namespace dizur
