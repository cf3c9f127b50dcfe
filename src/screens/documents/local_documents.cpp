/*
 * Lists the local document copies, filters them by the query, searches their page text and opens
 * their files. Loading replaces the entries and then works out which places to show. Operations on
 * the cache share one busy flag, and a call made while it is held returns without effect. Their
 * errors become a text in m_error for the view to show.
 */
#include "screens/documents/local_documents.h"

#include "core/lists.h"
#include "core/text.h"
#include "platform/opener.h"

namespace dizur {
namespace {

/// The listing's entries and the whole of them as listed. Made on a worker, since a library may be long.
std::pair<SearchableList<TechnicalDocument>, QList<LocalDocuments::Listed>> searchable(
    const QList<TechnicalDocument>& documents, int listing)
{
    std::pair<SearchableList<TechnicalDocument>, QList<LocalDocuments::Listed>> made;
    auto& [entries, all] = made;
    entries.reserve(documents.size());
    all.reserve(documents.size());
    // No query holds a line break, so the label matches by itself and never together with the rest.
    for (const TechnicalDocument& entry : documents) {
        // The size before the append is the index the entry is about to get: 0 for the first, 1
        // for the second.
        all.append({listing, entries.items().size()});
        entries.append(entry, entry.searchText(entry.type() + u'\n' + entry.typeLabel()));
    }
    return made;
}

} // namespace

Task<> LocalDocuments::load()
{
    if (m_busy)
        co_return;
    const auto busy = m_busy.hold();
    // A long list would hold up the window as it is freed.
    destroyInBackground(std::pair(std::exchange(m_entries, {}), std::exchange(m_all, {})));
    // Places compare by listing and index, so a new number keeps an old place from equalling a new
    // one. If the number was 3, the emptied list gets 4 and the filled one 5, and {3, 0} differs
    // from {5, 0}.
    ++m_listing;
    m_damaged.clear();
    // Also clears the error, the query and the result. It must follow the emptying of m_all, since
    // it copies that list to m_shown; otherwise old places would point into an empty list.
    setSearchesContent(false);
    std::optional<LocalListing> listing = co_await orNothing(m_cache.listLocal());
    if (!listing) {
        m_error = u"Offlinelagringen kunde inte läsas. Kontrollera lagringsplatsen."_s;
        co_return;
    }
    m_damaged = listing->damagedTitles;
    const int number = ++m_listing;
    // The worker takes the documents out of the listing, which stays alive in this coroutine
    // during the wait.
    std::tie(m_entries, m_all) =
        co_await inBackground([&listing, number] { return searchable(std::exchange(listing->documents, {}), number); });
    listMatching();
}

void LocalDocuments::setQuery(const QString& query)
{
    m_query = query;
    // The hits belong to the former query. A content search is not started here; it waits for
    // search().
    m_result.reset();
    listMatching();
}

void LocalDocuments::listMatching()
{
    // The whole listing is shared rather than copied.
    if (trim(m_query).isEmpty())
        m_shown = m_all;
    else
        m_shown =
            mapped(m_entries.indexesMatching(m_query), [this](qsizetype index) { return Listed{m_listing, index}; });
}

void LocalDocuments::setSearchesContent(bool on)
{
    m_contentSearch = on;
    m_error.clear();
    setQuery({});
}

Task<> LocalDocuments::search()
{
    if (m_busy || !m_contentSearch)
        co_return;
    const auto busy = m_busy.hold();
    m_error.clear();
    m_result.reset();
    // The callback lets the search ask whether the owner is still shown.
    m_result = co_await orNothing(m_cache.searchLocal(m_query, [this] { return m_owner.isShown(); }));
    if (!m_result)
        m_error = u"Lokal sökning misslyckades. Ange 1–16 sökord och kontrollera lagringsplatsen."_s;
}

Task<> LocalDocuments::open(DocumentVersion version)
{
    if (m_busy)
        co_return;
    const auto busy = m_busy.hold();
    m_error.clear();
    const std::optional<bool> opened = co_await orNothing(openVerified(version));
    // Two failures meet here: an empty value when the check threw, and false when the file could
    // not be opened.
    if (!opened.value_or(false))
        m_error = u"Den lokala PDF-filen kunde inte öppnas eller verifieras."_s;
}

Task<bool> LocalDocuments::openVerified(DocumentVersion version)
{
    const std::optional<QString> path = co_await m_cache.verifiedFile(version);
    if (!path)
        throw Error::state(u"Lokal PDF saknas eller är skadad"_s);
    // The user may have left during the check. No reader is started then, and true keeps it from
    // being reported as an error.
    if (!m_owner.isShown())
        co_return true;
    try {
        Opener::get().openFile(*path);
    } catch (const Error&) {
        co_return false;
    }
    co_return true;
}

Task<> LocalDocuments::showRevisions(DocumentVersion version, HistoryViewer viewer)
{
    if (m_busy)
        co_return;
    const auto busy = m_busy.hold();
    try {
        // An error from the viewer ends in the same message as one from reading the history.
        co_await viewer(co_await m_cache.readRevisions(version));
    } catch (const Error&) {
        m_error = u"Revisionshistoriken kunde inte läsas."_s;
    }
}

} // namespace dizur
