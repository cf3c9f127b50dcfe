/*
 * Puts the library on screen as two views, server and local, switched by m_showLocal. The server
 * view is one virtual list whose rows come from entries(): documents, or page hits when the
 * content search is on. The controls read m_library through lambdas and call back into it, and its
 * own checks decide whether an action starts. A tapped document opens the details dialog, and
 * carryOut() turns the command it gives into a task for m_library, followed by a reload for edits,
 * links and revisions.
 */
#include "screens/documents/document_library_screen.h"

#include "screens/documents/document_actions.h"
#include "screens/documents/document_details_dialog.h"
#include "screens/documents/document_import.h"
#include "screens/documents/document_sync_dialogs.h"
#include "screens/documents/document_type_options.h"
#include "screens/documents/local_documents_view.h"
#include "services/api/server_reachability.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/window.h"

namespace dizur {
namespace {

using std::bind_front;

/// What failed may have been started far down in the list.
View revealedError(const Text& message)
{
    return errorLine(message).revealedWhen([message] { return !message().isEmpty(); });
}

// The label is a Text and not a string, so that it can also be a lambda whose wording follows the
// state, as the group download's does.
ButtonView commandButton(Text label, Icon icon, Condition enabled, Action action)
{
    return outlinedButton(std::move(label), icon, std::move(action)).dense().enabledWhen(std::move(enabled));
}

} // namespace

DocumentLibraryScreen::DocumentLibraryScreen(AppSettings settings) : m_settings(std::move(settings))
{
    // Without a server account nothing below is set up. start() still calls reload(), which then
    // returns at once because load() makes the same test.
    if (!m_library.isEnabled()) {
        setBody(emptyState(Icon::CloudOff, u"Dokumentbiblioteket kräver ett serverkonto."_s));
        return;
    }
    setTitle([this] { return m_showLocal ? u"Dokumentbibliotek – Offline"_s : u"Dokumentbibliotek"_s; },
        [this] {
            return m_showLocal ? u"Lokalt verifierade original · Sparad metadata och sidtext"_s
                               : u"Registrerade dokument · Metadata och lagerkopplingar"_s;
        });
    setActions({refreshButtons()});
    // The server view is hidden and not taken away while the local one shows, so coming back only
    // takes m_showLocal turning false.
    setBody(stack({
        view(serverView()).hiddenWhen(&m_showLocal),
        when(&m_showLocal, [this] { return localDocumentsView(*this, m_local, [this] { m_showLocal = false; }); })
            .visibleWhen(&m_showLocal),
    }));
    showsServerReadings([this] { return m_library.error().isEmpty(); });
    // The shell has found the server again: what it could not give is read now.
    reloadWhenChanged(
        *this, [] { return serverReturns(); },
        [this] { return !m_library.error().isEmpty() ? m_library.reload() : ready(); });
}

Task<> DocumentLibraryScreen::start()
{
    return m_library.reload();
}

View DocumentLibraryScreen::refreshButtons()
{
    // In content mode this repeats the search from offset 0, and so replaces the hits of later
    // pages too.
    const auto refresh = [this] { return m_library.searchesContent() ? m_library.search() : m_library.reload(); };
    return row({
        iconButton(Icon::Refresh, u"Uppdatera"_s, refresh)
            .enabledWhen([this] { return m_library.canAct() && !m_library.isSearching(); })
            .hiddenWhen(&m_showLocal),
        iconButton(Icon::Refresh, u"Uppdatera lokalt"_s, [this] { return m_local.load(); })
            .disabledWhen([this] { return m_local.isBusy(); })
            .visibleWhen(&m_showLocal),
    });
}

View DocumentLibraryScreen::serverView()
{
    // Serves a sync as well as a group download, since both hold the flag behind isGroupRunning().
    // Cancelling only sets a flag that the run asks for as it goes, so "Avbryter…" stays until the
    // run has stopped.
    const auto cancelLabel = [this] {
        return m_library.isGroupCancelled() ? u"Avbryter…"_s : u"Avbryt grupphämtning"_s;
    };
    // An action shows the bar in both modes. Otherwise only the work of the chosen mode counts: a
    // page still loading does not show it during content search.
    const auto isWorking = [this] {
        return m_library.isBusy() || (m_library.searchesContent() ? m_library.isSearching() : m_library.isLoading());
    };
    // Used for documents only. In content mode an empty list may just mean that no search has been
    // made, and countLine() tells the two apart.
    const auto emptyText = [this] {
        return m_library.isLoading() ? u"Hämtar dokument…"_s : u"Inga träffar bland hämtade dokument."_s;
    };
    return virtualList([this] { return entries(); }, [this](const Entry& entry) { return entryRow(entry); })
        .header(column().gap(12).of({
            commandButtons(),
            textButton(cancelLabel, Icon::Close, [this] { m_library.cancelGroup(); })
                .disabledWhen([this] { return m_library.isGroupCancelled(); })
                .visibleWhen([this] { return m_library.isGroupRunning(); }),
            banner(Tone::SurfaceHighest, Icon::InfoOutline, [this] { return m_library.status(); }),
            searchControls(),
            caption([this] { return countLine(); }),
            revealedError([this] { return m_library.error(); }),
            revealedError([this] { return m_library.searchError(); }),
            progressBar().visibleWhen(isWorking),
        }))
        .empty(emptyState(Icon::MenuBook, emptyText).hiddenWhen([this] { return m_library.searchesContent(); }))
        .footer(moreButtons());
}

View DocumentLibraryScreen::commandButtons()
{
    // Commands that do not go through act() need only that no other action runs, so they stay open
    // during a load. The rest use canAct, the same test that act() makes before it starts.
    const Condition idle = [this] { return !m_library.isBusy(); };
    const Condition canAct = [this] { return m_library.canAct(); };
    const auto storage = [this] {
        return m_library.configure(
            bind_front(editDocumentStorage, this), u"Lagringsuppgifter kunde inte hämtas eller sparas."_s);
    };
    const auto preferences = [this] {
        return m_library.configure(
            bind_front(editSyncPreferences, this), u"Synkroniseringsval kunde inte sparas eller läsas."_s);
    };
    const auto history = [this] { return showSyncHistory(this, m_settings); };
    const auto syncNow = [this] { return m_library.syncNow(); };
    // actAndReload() calls the bound function with the context as its last argument, after the
    // screen bound here.
    const auto importFiles = [this] { return m_library.actAndReload(bind_front(importPdfs, this)); };
    const auto adopt = [this] { return m_library.actAndReload(bind_front(adoptLegacyDocuments, this)); };
    const auto groupLabel = [this] {
        return m_library.typeFilter().isEmpty() ? u"Hämta hela biblioteket offline"_s
                                                : u"Hämta vald dokumentkategori offline"_s;
    };
    // The type filter chooses the group to download, and its dropdown is hidden in content mode,
    // so the download button is hidden along with it.
    const Condition inContent = [this] { return m_library.searchesContent(); };
    return wrap({
        commandButton(u"Lokala dokument (offline)"_s, Icon::OfflinePin, idle, [this] { return showLocal(); }),
        commandButton(u"Dokumentlagring"_s, Icon::Storage, idle, storage),
        commandButton(u"Synkroniseringsval offline"_s, Icon::Tune, idle, preferences),
        commandButton(u"Synkroniseringshistorik"_s, Icon::History, idle, history),
        commandButton(u"Synkronisera nu enligt sparade val"_s, Icon::Sync, canAct, syncNow),
        commandButton(u"Importera PDF"_s, Icon::UploadFile, canAct, importFiles),
        commandButton(u"Registrera befintliga dokument"_s, Icon::LibraryAdd, canAct, adopt),
        commandButton(groupLabel, Icon::Download, canAct, [this] { return downloadGroup(); }).hiddenWhen(inContent),
    });
}

View DocumentLibraryScreen::searchControls()
{
    const auto inContent = [this] { return m_library.searchesContent(); };
    const auto fieldLabel = [inContent] {
        return inContent() ? u"Sök i dokumentens innehåll"_s : u"Sök i hämtade dokument"_s;
    };
    const auto mode = bound(inContent, [this](bool on) { m_library.setSearchesContent(on); });
    // Each edit goes through setQuery(), which filters the fetched documents at once and drops
    // earlier hits, so hits on show never belong to a query that has since been edited.
    const auto query =
        bound([this] { return m_library.query(); }, [this](const QString& text) { m_library.setQuery(text); });
    const auto type =
        bound([this] { return m_library.typeFilter(); }, [this](const QString& key) { m_library.setTypeFilter(key); });
    // The empty key selects all types, matching the empty type filter that the library starts
    // with.
    const auto types = QList<Option<QString>>{{{}, u"Alla dokumenttyper"_s}} + documentTypeOptions();
    // Enter reaches this without the button's condition and in both modes. fetchHits() therefore
    // makes its own tests: it returns at once outside content mode, during a search or for a blank
    // query.
    const Action search = [this] { return m_library.search(); };
    const auto canSearch = [this] { return !m_library.isSearching() && !isBlank(m_library.query()); };
    return column({
        choiceChips(mode, {{false, u"Sök dokument"_s}, {true, u"Sök i innehåll"_s}}),
        row({
            textField(fieldLabel, query).prefixIcon(Icon::Search).onEnter(search).grow(2),
            filledButton(u"Sök"_s, search).enabledWhen(canSearch).visibleWhen(inContent),
            dropdown(u"Dokumenttyp"_s, type, types).hiddenWhen(inContent),
        }),
    });
}

View DocumentLibraryScreen::moreButtons()
{
    // The first button needs no test of the mode: changing mode clears the search, and with it the
    // offset that hasMoreHits() looks at. The offset is also unset while a page of hits is
    // fetched, so the button is gone until the answer comes.
    return column()
        .alignItems(Qt::AlignHCenter)
        .of({
            outlinedButton(u"Hämta fler träffar"_s, [this] { return m_library.searchMore(); }).visibleWhen([this] {
                return m_library.hasMoreHits();
            }),
            outlinedButton(u"Hämta fler dokument"_s, [this] { return m_library.loadMore(); })
                .enabledWhen([this] { return m_library.canAct(); })
                .visibleWhen([this] { return !m_library.searchesContent() && m_library.mayHaveMore(); }),
        });
}

View DocumentLibraryScreen::entryRow(const Entry& entry)
{
    if (const auto* hit = std::get_if<DocumentHit>(&entry)) {
        return listRow(hit->title + u" · Sida "_s + intText(hit->page))
            .subtitle(hit->excerpt + (hit->needsOcr ? u"\nOCR kan behövas"_s : QString()))
            .leading(Icon::PictureAsPdf)
            .trailing(Icon::OpenInNew)
            .onTap([this, chosen = *hit] { return m_library.openHit(chosen); })
            .asCard()
            .enabledWhen([this] { return m_library.canAct(); });
    }
    const auto& document = std::get<TechnicalDocument>(entry);
    // Left enabled even when no action may start: the details can still be read, and the dialog's
    // buttons make that test themselves.
    return listRow(document.title())
        .subtitle(document.typeLabel())
        .leading(Icon::PictureAsPdf)
        .trailing(Icon::ChevronRight)
        .onTap([this, document] { return showDetails(document); })
        .asCard();
}

const QList<DocumentLibraryScreen::Entry>& DocumentLibraryScreen::entries() const
{
    const QList<TechnicalDocument>& documents = m_library.shownDocuments();
    const QList<DocumentHit>& hits = m_library.hits();
    // Lists that share their data compare equal at once.
    return m_entries.get({m_library.searchesContent(), documents, hits}, [&] {
        return m_library.searchesContent() ? QList<Entry>(hits.begin(), hits.end())
                                           : QList<Entry>(documents.begin(), documents.end());
    });
}

QString DocumentLibraryScreen::countLine() const
{
    // Stays empty in content mode until a search has ended without error, so "0 hämtade
    // sidträffar" means a search that found nothing.
    if (m_library.searchesContent())
        return m_library.hasSearched() ? intText(m_library.hits().size()) + u" hämtade sidträffar"_s : QString();
    // The first number is what passes the filter, the second all that is fetched: 12 of 50 with
    // another page to come gives "12 träffar av 50 hämtade dokument · fler kan finnas".
    return intText(m_library.shownDocuments().size()) + u" träffar av "_s + intText(m_library.documents().size())
        + u" hämtade dokument"_s + (m_library.mayHaveMore() ? u" · fler kan finnas"_s : QString());
}

Task<> DocumentLibraryScreen::showDetails(TechnicalDocument document)
{
    // No command comes back if the dialog is merely closed. The document is held by value, as the
    // list it came from may be replaced while the dialog is open.
    if (const auto command = co_await open<DocumentDetailsDialog>(document, [this] { return m_library.canAct(); }))
        co_await carryOut(*command, document);
}

Task<> DocumentLibraryScreen::carryOut(DocumentCommand command, TechnicalDocument document)
{
    using enum DocumentCommand::Kind;
    // Commands that can change the server's records reload the list afterwards; opening and saving
    // offline leave it as it is. Each one passes canAct() again in act(), so a command that comes
    // when another action has begun does nothing.
    switch (command.kind) {
    case Open: co_await m_library.open(document); break;
    case Edit: co_await m_library.actAndReload(bind_front(editMetadata, this, document)); break;
    case Attach: co_await m_library.actAndReload(bind_front(attachStockItems, this, document)); break;
    case Detach: co_await m_library.actAndReload(bind_front(detachStockItem, this, document, command.link)); break;
    case Revisions:
        // Gets all fetched documents, not just those that the filter shows.
        co_await m_library.actAndReload(bind_front(changeRevisions, this, document, m_library.documents()));
        break;
    case SaveOffline: co_await m_library.act(bind_front(saveOffline, document)); break;
    case SaveOfflineRevisions: co_await m_library.act(bind_front(saveOfflineRevisions, document)); break;
    case SaveOfflinePageText: co_await m_library.act(bind_front(saveOfflinePageText, document)); break;
    case OpenOffline: co_await m_library.act(bind_front(openOffline, document)); break;
    }
}

Task<> DocumentLibraryScreen::downloadGroup()
{
    // Read once, before the question, so that the type downloaded is the one the user confirmed.
    const QString type = m_library.typeFilter();
    if (co_await confirmGroupDownload(this, type))
        co_await m_library.downloadGroup(type);
}

Task<> DocumentLibraryScreen::showLocal()
{
    // Set before the load starts, so the local view is already on show while its documents are
    // read. Not a coroutine: the switch happens in the call itself, and the caller gets the load
    // to wait for.
    m_showLocal = true;
    m_library.emptyQuery();
    return m_local.load();
}

} // namespace dizur
