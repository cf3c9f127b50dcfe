/*
 * Lays out the offline view over the state in LocalDocuments: controls, messages, and below them
 * the document list or the hits. Texts and lists are given as functions that read that state when
 * they are called, so it must outlive the view, as must the screen. The content switch decides
 * which of the two lists is visible. While an operation runs, controls and lists are disabled, but
 * the messages and the progress bar are not.
 */
#include "screens/documents/local_documents_view.h"

#include "core/text.h"
#include "screens/documents/document_revisions_dialog.h"
#include "widgets/kit/kit.h"

namespace dizur {
namespace {

// With 3 of 40 documents matching, the list mode says "3 av 40 lokala dokumentversioner". In
// content mode the line is empty until a search has given a result.
QString countLine(const LocalDocuments& local)
{
    if (!local.searchesContent())
        return intText(local.shownEntries().size()) + u" av "_s + intText(local.count())
            + u" lokala dokumentversioner"_s;
    const std::optional<LocalSearchResult>& result = local.result();
    if (!result)
        return {};
    // The total may be larger than the number of rows below, hence the note on the limit. The
    // other two numbers show how much of the library a content search can reach.
    return intText(result->total) + u" sidträffar · "_s + intText(result->indexedDocuments) + u" av "_s
        + intText(result->localDocuments) + u" dokumentversioner har sidtext (visar högst 100 träffar)"_s;
}

QString damagedLine(const LocalDocuments& local)
{
    if (local.damaged().isEmpty())
        return {};
    return joinSentences(u"Skadade lokala kopior visas inte: "_s + local.damaged().join(u", "_s),
        u"Hämta dem igen med ”Hämta/uppdatera offline-PDF och metadata” när servern är tillgänglig."_s);
}

View entryList(Surface& screen, LocalDocuments& local)
{
    const auto entryRow = [&screen, &local](const LocalDocuments::Listed& listed) {
        const TechnicalDocument& entry = local.entry(listed);
        // Copied, so that the callbacks do not hold on to an entry inside a list that the next
        // load replaces.
        const DocumentVersion version = entry.version();
        const auto showHistory = [&screen, &local, version] {
            // With the screen bound, the function takes just the history, as HistoryViewer
            // requires.
            return local.showRevisions(version, std::bind_front(showSavedRevisions, &screen));
        };
        // Empty parts are left out along with their separator: a type "Manual" with revision "B"
        // and nothing between gives "Manual · B".
        return listRow(entry.title())
            .subtitle(joinNonEmpty({entry.typeLabel(), entry.manufacturer(), entry.model(), entry.revision()}, u" · "))
            .leading(Icon::PictureAsPdf)
            .trailing(iconButton(Icon::History, u"Sparad revisionshistorik"_s, showHistory))
            .onTap([&local, version] { return local.open(version); })
            .asCard();
    };
    return virtualList([&local] { return local.shownEntries(); }, entryRow).padding({16, 0, 16, 16});
}

View hitList(LocalDocuments& local)
{
    const auto hitRow = [&local](const DocumentHit& hit) {
        const QString ocrNote = hit.needsOcr ? u" · OCR kan behövas"_s : QString();
        // A tap opens the document as a whole; the page number is there for the user to find the
        // place.
        return listRow(hit.title)
            .subtitle(u"Sida "_s + intText(hit.page) + u" · "_s + hit.excerpt + ocrNote)
            .leading(Icon::PictureAsPdf)
            .onTap([&local, version = hit.version] { return local.open(version); })
            .asCard();
    };
    // Before a search, and after one that failed, there is no result and the list is empty.
    const auto hits = [&local] { return local.result() ? local.result()->hits : QList<DocumentHit>(); };
    return virtualList(hits, hitRow).padding({16, 0, 16, 16});
}

} // namespace

View localDocumentsView(Surface& screen, LocalDocuments& local, const Action& leave)
{
    const Condition busy = [&local] { return local.isBusy(); };
    const auto inContent = [&local] { return local.searchesContent(); };
    const auto fieldLabel = [inContent] {
        return inContent() ? u"Sök i lokal sidtext"_s : u"Sök i lokal dokumentförteckning"_s;
    };
    // Typing goes through setQuery, which filters the list again and drops hits of the former
    // query. Writing to the text alone would leave both as they were.
    const auto query =
        bound([&local] { return local.query(); }, [&local](const QString& text) { local.setQuery(text); });
    // Also bound to Enter in list mode, where search() returns at once because content search is
    // off.
    const Action search = [&local] { return local.search(); };

    // The button back to the server library is inside the disabled column, which is what keeps the
    // user here while an operation runs.
    const View controls = column().disabledWhen(busy).of({
        outlinedButton(u"Tillbaka till serverbiblioteket"_s, Icon::ArrowBack, leave),
        switchRow(u"Sök i innehåll offline"_s, bound(inContent, [&local](bool on) { local.setSearchesContent(on); })),
        row({
            textField(fieldLabel, query).prefixIcon(Icon::Search).onEnter(search).autofocus(!busy),
            outlinedButton(u"Sök i innehåll"_s, search).visibleWhen(inContent),
        }),
    });
    return column({
        column()
            .padding({16, 16, 16, 0})
            .of({
                controls,
                errorLine([&local] { return local.error(); }),
                banner(Tone::WarningContainer, Icon::Warning, [&local] { return damagedLine(local); }),
                progressBar().visibleWhen(busy),
                caption([&local] { return countLine(local); }),
            }),
        view(entryList(screen, local)).hiddenWhen(inContent).disabledWhen(busy),
        view(hitList(local)).visibleWhen(inContent).disabledWhen(busy),
    });
}

} // namespace dizur
