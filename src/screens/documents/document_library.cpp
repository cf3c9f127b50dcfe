/*
 * Keeps the state behind the server view and runs its coroutines, with separate guards for
 * separate work. load() pages documents into m_documents, and filter() derives m_shown from them;
 * fetchHits() fills m_search, with a generation ticket that lets a newer query discard a late
 * answer. Actions go through act(), which refuses to start during a load or another action, hands
 * the task a fresh context() and turns an Error into the error line. Sync and group download run
 * inside act() and also watch m_groupCancel.
 */
#include "screens/documents/document_library.h"

#include "core/text.h"
#include "services/documents/technical_document_opener.h"

namespace dizur {
namespace {

// Counts of 3, 1, 2 and 1 give "PDF: 3 verifierade · 1 misslyckade. Sidtext: 2 sparade · 1
// saknade/fel".
QString groupCountLine(const DocumentSyncCounts& counts)
{
    return u"PDF: %1 verifierade · %2 misslyckade. Sidtext: %3 sparade · %4 saknade/fel"_s.arg(
        intText(counts.pdf), intText(counts.failed), intText(counts.text), intText(counts.missingText));
}

Task<> openPdf(TechnicalDocument document, LibraryContext library)
{
    co_await TechnicalDocumentOpener::open(
        library.client.api(), document.version(), library.isCurrent, library.client.owner());
}

} // namespace

QString actionFailureText()
{
    return u"Åtgärden kunde inte bekräftas. Kontrollera servern och uppdatera biblioteket innan du försöker igen."_s;
}

DocumentLibrary::DocumentLibrary(TaskOwner& owner, AppSettings settings)
    : m_owner(owner), m_settings(std::move(settings))
{
}

bool DocumentLibrary::isEnabled() const
{
    return m_settings.isServer() && m_settings.userId;
}

// Made anew for each use. isCurrent and setStatus hold this, so the library must outlive the tasks
// that carry them.
LibraryContext DocumentLibrary::context()
{
    return {.settings = m_settings,
        .client = {ApiService(m_settings), m_settings.workshopId()},
        .cache = OfflineTechnicalDocumentCache(m_settings),
        .isCurrent = [this] { return m_owner.isShown(); },
        .setStatus =
            [this](const QString& status) {
                m_status = status;
                stateChanged();
            }};
}

Task<> DocumentLibrary::load(std::optional<Id> afterId)
{
    if (!isEnabled() || m_loading || !afterId)
        co_return;
    const auto loading = m_loading.hold();
    m_error.clear();
    const std::optional<LibraryPage> page = co_await orNothing(context().client.list(*afterId));
    if (!page) {
        m_error = u"Dokumentbiblioteket kunde inte hämtas. Kontrollera serveranslutningen och försök igen."_s;
        co_return;
    }
    // Cleared only once the page has arrived, which is what keeps the old list after a failure. Id
    // 0 asks for the first page; m_nextAfterId starts as 0, so loadMore() after a failed first
    // fetch tries that page again.
    if (afterId == 0)
        m_documents = {};
    for (const TechnicalDocument& document : page->documents)
        m_documents.append(document, document.searchText(document.typeLabel()));
    m_nextAfterId = page->nextAfterId;
    filter();
}

// m_shown is a stored result, so whatever changes the documents, the query or the type has to call
// this afterwards.
void DocumentLibrary::filter()
{
    m_shown = m_documents.matching(m_query, [this](const TechnicalDocument& document) {
        return m_typeFilter.isEmpty() || document.type() == m_typeFilter;
    });
}

void DocumentLibrary::setTypeFilter(const QString& type)
{
    m_typeFilter = type;
    filter();
}

void DocumentLibrary::setQuery(const QString& query)
{
    m_query = query;
    filter();
    clearSearch();
}

void DocumentLibrary::emptyQuery()
{
    m_query.clear();
    filter();
}

void DocumentLibrary::setSearchesContent(bool on)
{
    m_contentSearch = on;
    clearSearch();
}

void DocumentLibrary::clearSearch()
{
    // Makes the ticket of a running search stale. The reset below also lowers its running flag, so
    // a new search can start before the old answer comes.
    m_searchGeneration.next();
    m_search = {};
}

Task<> DocumentLibrary::fetchHits(bool more)
{
    const QString query = trim(m_query);
    if (!isEnabled() || !m_contentSearch || m_search.running || query.isEmpty())
        co_return;
    if (more && (!m_search.nextOffset || m_search.query != query))
        co_return;
    // Read before m_search is replaced, since that drops nextOffset.
    const qint64 offset = more ? *m_search.nextOffset : 0;
    const int ticket = m_searchGeneration.next();
    m_search = {.query = query, .hits = more ? m_search.hits : QList<DocumentHit>(), .running = true};

    DocumentHitPage page;
    QString failure;
    try {
        page = co_await context().client.search(query, offset);
    } catch (const Error& error) {
        // The server's refusal in its own words; a search that failed otherwise says so, and no more.
        const bool isServersRefusal = error.kind() == Error::Kind::State;
        failure = isServersRefusal ? error.message() : u"Dokumentsökningen misslyckades. Försök igen."_s;
    }
    // With a stale ticket the state belongs to another search or to none, and the answer is
    // dropped. After a failure, page is still as it was first built, so the hits gathered earlier
    // stay beside the error.
    if (m_searchGeneration.isCurrent(ticket))
        m_search = {.query = query, .hits = m_search.hits + page.hits, .nextOffset = page.nextOffset, .error = failure};
}

Task<bool> DocumentLibrary::act(LibraryTask task)
{
    if (!canAct())
        co_return false;
    const auto busy = m_busy.hold();
    m_error.clear();
    m_status.clear();
    // Whatever failed, the server, the disk or the reader, the failure's own words are not shown: the task has written
    // to the status line what more there is to say, such as how many links it verified before it stopped.
    try {
        co_await task(context());
        co_return true;
    } catch (const Error&) {
        m_error = actionFailureText();
    }
    co_return false;
}

Task<> DocumentLibrary::actAndReload(LibraryTask task)
{
    if (co_await act(std::move(task)) && m_owner.isShown())
        co_await reload();
}

Task<> DocumentLibrary::configure(LibraryTask task, QString failureText)
{
    // Unlike act(), this is not held back by a running load.
    if (!isEnabled() || m_busy)
        co_return;
    const auto busy = m_busy.hold();
    if (co_await failureOf(task(context())))
        m_status = failureText;
}

Task<bool> DocumentLibrary::open(TechnicalDocument document)
{
    // bind_front keeps a copy of the document, and act() supplies the context as the last
    // argument.
    return act(std::bind_front(openPdf, document));
}

Task<bool> DocumentLibrary::openHit(DocumentHit hit)
{
    return act(std::bind_front(&DocumentLibrary::openHitPdf, this, hit));
}

Task<> DocumentLibrary::openHitPdf(DocumentHit hit, LibraryContext library)
{
    // Takes the current ticket without drawing a new one: opening a hit leaves the search alone,
    // but a changed query or mode, or another search, makes the opening unwanted.
    const int ticket = m_searchGeneration.current();
    const auto isWanted = [&] { return library.isCurrent() && m_searchGeneration.isCurrent(ticket); };
    if (co_await TechnicalDocumentOpener::open(library.client.api(), hit.version, isWanted, library.client.owner()))
        library.setStatus(u"PDF öppnad. Gå till fysisk sida "_s + intText(hit.page) + u" i PDF-läsaren."_s);
}

Task<bool> DocumentLibrary::syncNow()
{
    return act(std::bind_front(&DocumentLibrary::runSync, this));
}

Task<> DocumentLibrary::runSync(LibraryContext library)
{
    const auto running = m_groupRunning.hold();
    m_groupCancel = false;
    library.setStatus(u"Synkroniserar…"_s);
    // The inner setStatus shows progress during the run; the outer one shows the closing text that
    // synchronize() returns.
    library.setStatus(co_await library.cache.synchronize(
        library.client.api(), library.isCurrent, [this] { return !m_groupCancel; }, library.setStatus));
}

Task<bool> DocumentLibrary::downloadGroup(QString type)
{
    return act(std::bind_front(&DocumentLibrary::runGroupDownload, this, type));
}

Task<> DocumentLibrary::runGroupDownload(QString type, LibraryContext library)
{
    const auto running = m_groupRunning.hold();
    m_groupCancel = false;
    library.setStatus(u"Kontrollerar dokument…"_s);

    QString countLine = groupCountLine({});
    const auto mayContinue = [&] { return library.isCurrent() && !m_groupCancel; };
    const auto showProgress = [&](const DocumentSyncCounts& counts) {
        countLine = groupCountLine(counts);
        library.setStatus(countLine);
    };
    // Caught here and not left to act(), so that the status line can keep the last counts. act()
    // then sets no error line and gives true.
    const std::optional<Error> failure =
        co_await failureOf(library.cache.saveGroup(library.client.api(), mayContinue, showProgress, type));
    const QString ended = (m_groupCancel ? u"Avbruten"_s : u"Avslutad"_s) + u" grupphämtning: "_s;
    library.setStatus(
        (failure ? u"Grupphämtningen stoppades: "_s : ended) + countLine + u". Kör igen för att återuppta."_s);
}

} // namespace dizur
