/*
 * Builds the cards that show journal entries: in the normal list, offline, and for the current
 * search hit. segmentContent chooses how the text and pictures of an entry are laid out for the
 * list and for an opened hit. What is unfolded and which hit is current live in the JournalBrowser
 * of the workspace, so cards can be rebuilt without losing it. Cards hold the workspace by
 * reference and copy the entry into their handlers, and a new workspace revision makes the content
 * draw again.
 */
#include "screens/projects/journal/journal_cards.h"

#include "core/lists.h"
#include "screens/projects/imports/imported_repair_dialogue.h"
#include "screens/projects/journal/journal_browser.h"
#include "screens/projects/journal/journal_images.h"
#include "screens/projects/journal/journal_writes.h"
#include "widgets/kit/drag_drop.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/long_text.h"

namespace dizur {
namespace {

// The key under which dragHandle puts the entry's id and takesDraggedEntries looks for it. The two
// must agree, or no drop is accepted.
constexpr auto draggedEntry = "journal_entry";

// Applies to entries that were not imported. Compact gives plain text with a strip of pictures,
// Folded a shortened text with a picture count, and Whole the blocks with pictures in their
// places.
enum class Display { Compact, Folded, Whole };

IconView typeIcon(const QString& type)
{
    static const QHash<QString, Icon> icons{{u"measurement"_s, Icon::ShowChart}, {u"finding"_s, Icon::Search},
        {u"action"_s, Icon::Build}, {u"result"_s, Icon::CheckCircleOutline}, {u"system"_s, Icon::Flag}};
    return icon(icons.value(type, Icon::Notes)).color(Tone::Primary);
}

// No pictures give an empty text, so that callers can put it in a caption without a test.
QString imagesInText(qsizetype count, const QString& place)
{
    return count == 0 ? QString() : imageCountText(count) + u" i "_s + place;
}

QString typeAndTime(const JournalEntry& entry)
{
    return entry.entryType() + u" · "_s + entry.createdAt();
}

View entryHead(const JournalEntry& entry)
{
    const Tone ground = entry.isImported() ? Tone::TertiaryContainer : Tone::SurfaceHighest;
    return row({badge(entry.originLabel(), ground), caption(entry.contentTypeLabel())});
}

View entryText(ProjectWorkspace& workspace, const JournalEntry& entry)
{
    if (!entry.isImported())
        return longText(entry.plainText());
    // The state of the dialogue is kept in the workspace by entry id, so that a rebuilt card finds
    // it again.
    auto& states = workspace.area<ImportedRepairDialogue::States>();
    return make<ImportedRepairDialogue>(entry.plainText(), states[entry.id()]);
}

/// The blocks in order, and then the pictures that are only attached.
Views blockViews(ProjectWorkspace& workspace, const JournalBlocks& blocks, const ProjectImages& images)
{
    Views views;
    // Starts with all pictures that have an id; the loop takes out those that the blocks show.
    // With pictures 1, 2 and 3 and a block for 2, picture 2 stands in the text and the strip gets
    // 1 and 3.
    ProjectImages attached = filtered(images, &ProjectImage::id);
    for (const JournalBlock& block : blocks) {
        const auto isThisImage = [&](const ProjectImage& image) { return image.id() == block.imageId; };
        // A block without an image id is text. A block whose picture is not among the images adds
        // nothing.
        if (!block.imageId)
            views.push_back(longText(block.text));
        else if (const std::optional<ProjectImage> image = firstWhere(images, isThisImage))
            views.push_back(journalInlineImage(workspace, *image, images));
        attached.removeIf(isThisImage);
    }
    if (!attached.isEmpty())
        views.push_back(journalImageStrip(workspace, attached));
    return views;
}

View foldedContent(JournalBrowser& browser, const JournalEntry& entry, qsizetype imageCount)
{
    // Taking the value of id is allowed because the button is enabled just for entries that have
    // one.
    const auto unfold = [&browser, id = entry.id()] { browser.unfolded.insert(*id); };
    return column({
        text(foldedJournalText(entry.plainText())).selectable(),
        caption(imagesInText(imageCount, u"arbetssegmentet"_s)),
        textButton(u"Visa hela arbetssegmentet"_s, Icon::UnfoldMore, unfold)
            .dense()
            .enabledWhen(entry.id().has_value()),
    });
}

View segmentContent(ProjectWorkspace& workspace, const JournalEntry& entry, Display display)
{
    const ProjectImages images = imagesForLog(entry, workspace.images);
    // Comes before the tests of display, so an imported entry looks the same in all three modes.
    if (entry.isImported()) {
        const View count = caption(u"Bilder kopplade till denna journalpost ("_s + intText(images.size()) + u')');
        return column(
            {entryText(workspace, entry), onlyIf(!images.isEmpty(), count), journalImageStrip(workspace, images)});
    }
    if (display == Display::Compact)
        return column({entryText(workspace, entry), journalImageStrip(workspace, images)});
    if (display == Display::Folded)
        return foldedContent(workspace.area<JournalBrowser>(), entry, images.size());
    if (const std::optional<JournalBlocks> blocks = entry.blocks()) {
        // Blocks can yield no views, for instance when they hold nothing but pictures that are not
        // found. The entry then falls through to its plain layout below instead of showing an
        // empty card.
        if (const Views views = blockViews(workspace, *blocks, images); !views.empty())
            return column(views);
    }
    return column({longText(entry.text()), journalImageStrip(workspace, images)});
}

View entryBody(ProjectWorkspace& workspace, const JournalEntry& entry, const Condition& folded)
{
    // Compact mode wins over folding: folded is not even asked then.
    const auto display = [&browser = workspace.area<JournalBrowser>(), folded] {
        return browser.isCompact() ? Display::Compact : folded() ? Display::Folded : Display::Whole;
    };
    // The key holds both the revision and the display, so a reload and a press on fold or unfold
    // each redraw the body without rebuilding the card around it.
    return rebuildOn([&workspace, display] { return std::pair(workspace.revision(), display()); },
        [&workspace, entry, display] { return segmentContent(workspace, entry, display()); });
}

// canFold must be true only for entries with an id, because fold takes the id's value without a
// test. The condition that journalEntryCard passes in sees to that.
View entryFoot(ProjectWorkspace& workspace, const JournalEntry& entry, const Condition& canFold)
{
    const QString date = entry.isImported()
        ? u"ChatGPT-källa · historisk tid ej verifierad · importdatum "_s + entry.createdAt()
        : typeAndTime(entry);
    const auto fold = [&workspace, entry] { workspace.area<JournalBrowser>().unfolded.remove(*entry.id()); };
    const auto edit = [&workspace, entry] { return editJournalSegment(workspace, entry); };
    const auto remove = [&workspace, entry] { return deleteJournalSegment(workspace, entry); };
    return row().gap(2).of({
        caption(date).grow(),
        iconButton(Icon::UnfoldLess, u"Minimera arbetssegmentet"_s, fold).dense().visibleWhen(canFold),
        iconButton(Icon::Edit, u"Redigera arbetssegment"_s, edit).dense().hiddenWhen(entry.isSystem()),
        iconButton(Icon::DeleteOutline, u"Radera hela arbetssegmentet"_s, remove).dense().hiddenWhen(entry.isSystem()),
    });
}

View dragHandle(JournalBrowser& browser, const JournalEntry& entry)
{
    // System entries cannot be moved, and an entry without an id could not be named in the
    // payload. The empty view takes the handle's place in the margin.
    if (entry.isSystem() || !entry.id())
        return {};
    const QString label = collapseBlanks(truncate(entry.text(), 80));
    // The handle goes away while a search or a filter is on. The list then shows part of the
    // journal, and a place in it would not tell the place in the whole.
    return draggable(
        icon(Icon::DragIndicator).tooltip(u"Dra arbetssegmentet"_s), Json::object({{draggedEntry, entry.id()}}), label)
        .visibleWhen([&browser] { return browser.canReorder(); });
}

View takesDraggedEntries(ProjectWorkspace& workspace, const JournalEntry& entry, const View& content)
{
    // Refuses other kinds of drags, and an entry dropped on itself. The id is copied, since the
    // entry is a reference that may be gone by then.
    const auto accepts = [id = entry.id()](const Json& payload) {
        return payload.has(draggedEntry) && payload[draggedEntry].optInt() != id;
    };
    return dropTarget(content, accepts, [&workspace, id = entry.id()](const Json& payload) {
        return reorderJournal(workspace, payload[draggedEntry].optInt(), id);
    });
}

// The flag is held by reference and must outlive the button. hitCard passes a field of the
// browser, which stepHit and restartHits set back, so a new hit starts with its snippet alone.
View wholeEntryToggle(bool& shown)
{
    return outlinedButton([&shown] { return shown ? u"Dölj hela posten"_s : u"Visa hela posten"_s; },
        [&shown] { return shown ? Icon::UnfoldLess : Icon::UnfoldMore; }, [&shown] { shown = !shown; });
}

View hitCard(ProjectWorkspace& workspace, const std::optional<JournalSearchHit>& hit)
{
    if (!hit)
        return emptyState(Icon::SearchOff, u"Ingen exakt träff i arbetsjournalen."_s);
    // Looks in the whole log for the entry that the hit names. A hit without its entry gets a
    // message of its own, apart from that for no hits at all.
    const auto entry = firstWhere(workspace.log, [&](const JournalEntry& e) { return e.id() == hit->entryId; });
    if (!entry)
        return emptyState(Icon::SearchOff, u"Sökträffen kunde inte visas."_s);

    JournalBrowser& browser = workspace.area<JournalBrowser>();
    // The index counts from 0 and the label from 1: index 0 of 5 hits reads "Träff 1 av 5".
    const auto position = [&browser] {
        return u"Träff %1 av %2"_s.arg(browser.hitIndex() + 1).arg(browser.hitCount());
    };
    // Copies entry, because this can run after hitCard has returned, when the button is pressed.
    const auto wholeEntry = [&workspace, entry] {
        return column({divider(), segmentContent(workspace, *entry, Display::Whole)}).gap(12);
    };
    const JournalSearchHit snippet = hit->snippet();
    // The marked range is counted from the start of the snippet's text, so it must come from the
    // snippet and not from the hit itself.
    const QList<Span> match{{snippet.start, snippet.length, true, {}, Tone::TertiaryContainer}};
    const QString images = imagesInText(imagesForLog(*entry, workspace.images).size(), u"posten"_s);
    const View content = column().gap(12).of({
        row({typeIcon(entry->entryType()), caption(typeAndTime(*entry)).grow(), badge(position)}),
        text(snippet.text).spans(match).selectable(),
        row({wholeEntryToggle(browser.showWholeHitEntry), caption(images)}).gap(12),
        when(&browser.showWholeHitEntry, wholeEntry),
    });
    return column({card(content)});
}

} // namespace

View journalEntryCard(ProjectWorkspace& workspace, const JournalEntry& entry)
{
    JournalBrowser& browser = workspace.area<JournalBrowser>();
    const bool isLong = isLongJournalText(entry.plainText());
    // For a long entry with an id, exactly one of unfolded and folded holds. For a short one both
    // are false, so it is shown whole, with no button to fold it. A long entry without an id stays
    // folded.
    const Condition unfolded = [&browser, isLong, id = entry.id()] {
        return isLong && id && browser.unfolded.contains(*id);
    };
    const Condition folded = [isLong, unfolded] { return isLong && !unfolded(); };

    const View margin = column({typeIcon(entry.contentType()), dragHandle(browser, entry)}).gap(12).width(24);
    const View content =
        column({entryHead(entry), entryBody(workspace, entry, folded), entryFoot(workspace, entry, unfolded)});
    const View whole =
        card().padding({16, 12, 12, 8}).of(row({margin, view(content).grow()}).gap(12).alignItems(Qt::AlignTop));
    return takesDraggedEntries(workspace, entry, whole);
}

View offlineJournalCard(ProjectWorkspace& workspace, const JournalEntry& entry)
{
    // The text is fixed when the card is made; just the pictures are looked up again when the
    // workspace changes.
    const View strip = rebuildOn([&workspace] { return workspace.revision(); },
        [&workspace, entry] {
            return journalImageStrip(workspace, offlineImagesForJournalEntry(entry, workspace.images));
        });
    return card(column({entryHead(entry), entryText(workspace, entry), strip}));
}

View journalSearchResult(ProjectWorkspace& workspace)
{
    JournalBrowser& browser = workspace.area<JournalBrowser>();
    // The current hit is part of the key, so stepping to another hit redraws the card. The builder
    // gets the hit from the key and thus draws the very one that was compared.
    return rebuildOn([&workspace, &browser] { return std::pair(workspace.revision(), browser.currentHit()); },
        [&workspace](const auto& key) { return hitCard(workspace, key.second); });
}

} // namespace dizur
