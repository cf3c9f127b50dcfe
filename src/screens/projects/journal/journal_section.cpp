/*
 * Lays out the journal in two versions: the full one, with search, filters, a composer and entry
 * cards, and the one for the offline copy. The tools write to the workspace's one JournalBrowser
 * and to its search text, while the lists, counters and icons read them back through lambdas, so a
 * tool and the list need not know each other. The composer gets its camera, file, clipboard and
 * save actions from here as callbacks. These views and callbacks refer to the workspace without
 * owning it, so it must outlive them.
 */
#include "screens/projects/journal/journal_section.h"

#include "core/lists.h"
#include "platform/pickers.h"
#include "screens/projects/journal/journal_browser.h"
#include "screens/projects/journal/journal_cards.h"
#include "screens/projects/journal/journal_segment_composer.h"
#include "screens/projects/journal/journal_writes.h"
#include "screens/projects/journal/offline_note_views.h"
#include "screens/projects/project_camera.h"
#include "screens/projects/project_views.h"
#include "services/media/clipboard_image_service.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

/// In the order of JournalOriginFilter.
QList<Option<JournalOriginFilter>> originOptions()
{
    using enum JournalOriginFilter;
    return {{Both, u"Båda"_s}, {Own, u"Egen"_s}, {Imported, u"Importerad"_s}};
}

// The chip's lambdas keep a reference to the choice, not a copy, so the list that holds it must
// outlive the chip.
View typeChip(JournalBrowser& browser, const Choice& type)
{
    const auto isChosen = [&browser, &type] { return browser.filter().types.contains(type.key); };
    const auto choose = [&browser, &type](bool chosen) {
        // The filter is changed in a copy and handed back whole through setFilter. The key is
        // removed before it may be appended, so choosing a type twice cannot list it twice, and
        // switching it off needs no branch of its own.
        JournalViewFilter filter = browser.filter();
        filter.types.removeAll(type.key);
        if (chosen)
            filter.types.append(type.key);
        browser.setFilter(filter);
    };
    return filterChip(type.label, bound(isChosen, choose));
}

View filterPanel(JournalBrowser& browser)
{
    // Each control replaces the whole filter, so it has to pass along the half that it does not
    // change: this one keeps the types, and the chip for all types below keeps the origin.
    const auto origin = bound([&] { return browser.filter().origin; },
        [&](JournalOriginFilter chosen) { browser.setFilter({chosen, browser.filter().types}); });
    // An empty type list stands for all types, so this chip is lit exactly when no single type is
    // chosen. Its callback ignores the new state: a tap clears the types, and a tap while it is
    // lit leaves it lit.
    const auto allTypes = bound(
        [&] { return browser.filter().types.isEmpty(); }, [&](bool) { browser.setFilter({browser.filter().origin}); });
    Views types{filterChip(u"Alla typer"_s, allTypes)};
    for (const Choice& type : journalContentTypeLabels())
        types.push_back(typeChip(browser, type));
    const auto isActive = [&] { return browser.filter().isActive(); };
    const View clear =
        textButton(u"Rensa filter"_s, Icon::FilterAltOff, [&] { browser.setFilter({}); }).dense().visibleWhen(isActive);
    return card(column({row({choiceChips(origin, originOptions()).grow(), clear}), wrap(types)})).padding(12);
}

QString filterSummary(const JournalBrowser& browser, qsizetype total)
{
    // With both origins, two types chosen and 5 of 12 entries visible this gives "Båda · 2 typer ·
    // 5/12". The origin's number is used as an index into originOptions(), so a new origin needs
    // its option at the same place there.
    const JournalViewFilter& filter = browser.filter();
    const QString types = filter.types.isEmpty() ? u"Alla typer"_s : intText(filter.types.size()) + u" typer"_s;
    const QString counts = intText(browser.visibleEntries().size()) + u'/' + intText(total);
    return QStringList{originOptions()[int(filter.origin)].label, types, counts}.join(u" · ");
}

View filterBar(ProjectWorkspace& workspace, const View& trailing = {})
{
    // The lambdas below outlive this call. That works because they capture references to the
    // browser and the workspace themselves, not to anything local to this function.
    JournalBrowser& browser = workspace.area<JournalBrowser>();
    const auto summary = [&] { return filterSummary(browser, workspace.log.size()); };
    const auto funnel = [&] { return browser.filtersOpen ? Icon::FilterAlt : Icon::FilterList; };
    const View toggle = textButton(summary, funnel, [&] { browser.filtersOpen = !browser.filtersOpen; })
                            .dense()
                            .tooltip(u"Visa eller dölj journalfilter"_s);
    // The panel is tied to filtersOpen, whereas the summary on the toggle stays in view, so a
    // filter that is in force can be seen with the panel shut.
    return column().gap(4).of({
        row({toggle, spacer(), trailing}),
        when(&browser.filtersOpen, [&] { return filterPanel(browser); }),
        errorLine(&workspace.originWarning()),
    });
}

View searchRow(ProjectWorkspace& workspace)
{
    JournalBrowser& browser = workspace.area<JournalBrowser>();
    const auto search = [&] { return browser.search(); };
    // Icon and tooltip name the display that a tap leads to, not the present one: in the compact
    // journal they offer the detailed one.
    const auto otherDisplayIcon = [&] { return browser.isCompact() ? Icon::ViewAgenda : Icon::ViewList; };
    const auto otherDisplay = [&] {
        return browser.isCompact() ? u"Visa detaljerad journal med stora bilder"_s
                                   : u"Visa kompakt journal med miniatyrer"_s;
    };
    // The project's start is at the end of the list, hence toEnd(). The button is hidden during a
    // search because the list then has no entries to scroll through.
    return row({
        searchField(u"Sök i arbetsjournalen..."_s, workspace.journalSearch)
            .clearButton(u"Rensa sökning"_s, [&] { return browser.clearSearch(); })
            .onEnter(search),
        iconButton(Icon::Search, u"Sök"_s, search),
        iconButton(otherDisplayIcon, otherDisplay, [&] { browser.setCompact(!browser.isCompact()); }),
        outlinedButton(u"Till projektstart"_s, Icon::VerticalAlignBottom, [&] { browser.scroll.toEnd(); })
            .hiddenWhen([&] { return browser.isSearching(); })
            .disabledWhen([&] { return workspace.log.isEmpty(); }),
    });
}

View hitCounter(JournalBrowser& browser)
{
    const Condition anyHit = [&] { return browser.hitCount() > 0; };
    // The index counts from 0 and the text from 1, so index 0 of three hits reads "1 av 3
    // träffar". Without hits the index is not used at all, and both arrows are disabled.
    const auto position = [&] {
        const qsizetype count = browser.hitCount();
        return count ? u"%1 av %2 träffar"_s.arg(browser.hitIndex() + 1).arg(count) : u"0 träffar"_s;
    };
    const auto isSearching = [&] { return browser.isSearching(); };
    return row()
        .visibleWhen(isSearching)
        .of({
            text(position).medium(),
            iconButton(Icon::ArrowUpward, u"Föregående träff"_s, [&] { browser.stepHit(-1); })
                .dense()
                .enabledWhen(anyHit),
            iconButton(Icon::ArrowDownward, u"Nästa träff"_s, [&] { browser.stepHit(+1); }).dense().enabledWhen(anyHit),
        });
}

// Gives the path of a temporary file, or nothing when the clipboard yields no picture. The
// parameter is the page rather than the workspace, as messages are all that it is needed for.
Task<std::optional<QString>> pasteJournalImage(Surface& page)
{
    try {
        co_return co_await ClipboardImageService::pasteImageToTemp();
    } catch (const Error& error) {
        // A disk that cannot hold the picture is no empty clipboard, so that failure is told alone.
        if (error.kind() == Error::Kind::FileSystem)
            throw;
        page.showMessage(error.text());
        co_return std::nullopt;
    }
}

Task<QStringList> captureJournalImages(ProjectWorkspace& workspace)
{
    return WorkshopCameraDialog::captureMany(
        workspace.page, u"Projektkamera · bilder till arbetsjournal"_s, 20, projectCameraOptions(workspace));
}

Task<bool> saveDraft(ProjectWorkspace& workspace, QString entryType, QList<JournalDraftBlockData> blocks)
{
    // The composer only learns whether it may empty the draft. An unknown outcome counts as no, so
    // the draft is kept then as well as after a plain failure.
    co_return co_await saveJournalSegment(workspace, entryType, blocks) == SegmentSaved::Yes;
}

View composer(ProjectWorkspace& workspace)
{
    if (!workspace.isServer())
        return banner(Tone::SurfaceHigh, Icon::Info, u"Arbetsjournal 2.0 kräver serverläge."_s);
    const auto save = [&](QString type, QList<JournalDraftBlockData> blocks) {
        return saveDraft(workspace, type, blocks);
    };
    // The callbacks capture the workspace by reference, and the draft is the workspace's too; the
    // composer owns neither.
    const JournalSegmentComposer::Host host{
        .busy = workspace.busy,
        .onCapture = [&] { return captureJournalImages(workspace); },
        .onPickImage = [] { return Pickers::get().pickImage(); },
        .onPasteImage = [&] { return pasteJournalImage(workspace.page); },
        .onSave = save,
    };
    return make<JournalSegmentComposer>(workspace.area<JournalDraft>(), host);
}

View underTools(const Views& tools, const ListView& list)
{
    return column().gap(0).of({
        band({16, 12, 16, 4}, column(tools)),
        list.padding({16, 4, 16, 16}).contentWidth(projectContentWidth),
    });
}

} // namespace

View journalSection(ProjectWorkspace& workspace)
{
    JournalBrowser& browser = workspace.area<JournalBrowser>();
    // During a search the list is deliberately given no entries. It then shows its empty part,
    // which in turn picks the current hit instead of the message that no entry matches.
    const auto entries = [&] { return browser.isSearching() ? QList<JournalEntry>() : browser.visibleEntries(); };
    const View withoutEntries =
        when([&] { return browser.isSearching(); }, [&] { return journalSearchResult(workspace); },
            [] { return emptyState(Icon::Notes, u"Inga journalposter matchar filtren."_s); });
    const ListView list =
        virtualList(entries, [&](const JournalEntry& entry) { return journalEntryCard(workspace, entry); })
            .header(column({localJournalQueuePanel(workspace), composer(workspace)}))
            .empty(withoutEntries)
            .steeredBy(browser.scroll);
    // The local store keeps no journal: its search, display and filters would find and show nothing.
    const View tools =
        serverOnly(workspace.isServer(), column({searchRow(workspace), filterBar(workspace, hitCounter(browser))}));
    // The composer and the queue of local notes sit in the list's header, apart from these tools,
    // so they are there even when the tools are not.
    return underTools({tools}, list);
}

View offlineJournalSection(ProjectWorkspace& workspace)
{
    // The list asks the browser for its matches each time it reads its entries, so the result is
    // not frozen at the moment the section is built.
    const auto entries = [&browser = workspace.area<JournalBrowser>()] { return browser.offlineMatches(); };
    const ListView list =
        virtualList(entries, [&](const JournalEntry& entry) { return offlineJournalCard(workspace, entry); })
            .header(column({offlineJournalComposer(workspace), localJournalQueuePanel(workspace)}))
            .empty(emptyState(Icon::Notes, u"Inga journalposter i den lokala kopian."_s));
    // This field edits the same search text as the one in the full journal, but has no search
    // button and no hit counter: here the matches themselves fill the list.
    const View search = searchField(u"Sök i sparad journal (offline)"_s, workspace.journalSearch);
    return underTools({search, filterBar(workspace)}, list);
}

} // namespace dizur
