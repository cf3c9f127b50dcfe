#pragma once

#include "core/task_owner.h"
#include "models/documents/searchable_list.h"
#include "screens/documents/library_context.h"

namespace dizur {

/// The server's library as the screen shows it: the documents fetched so far, the content search, and the one action
/// that may run at a time.
class DocumentLibrary {
public:
    DocumentLibrary(TaskOwner& owner, AppSettings settings);

    /// Whether the settings are those of a server account.
    bool isEnabled() const;
    bool isLoading() const { return bool(m_loading); }
    bool isBusy() const { return bool(m_busy); }
    bool canAct() const { return isEnabled() && !m_loading && !m_busy; }
    const QString& status() const { return m_status; }
    const QString& error() const { return m_error; }

    /// Fetches the first page anew, or the next one. The list stays as it is when that fails.
    Task<> reload() { return load(0); }
    Task<> loadMore() { return load(m_nextAfterId); }
    bool mayHaveMore() const { return m_nextAfterId.has_value(); }
    const QList<TechnicalDocument>& documents() const { return m_documents.items(); }
    /// Those that pass the type filter and hold the query.
    const QList<TechnicalDocument>& shownDocuments() const { return m_shown; }

    /// Empty for all types.
    const QString& typeFilter() const { return m_typeFilter; }
    void setTypeFilter(const QString& type);
    const QString& query() const { return m_query; }
    /// Forgets the content search, a running one included.
    void setQuery(const QString& query);
    /// Keeps the hits.
    void emptyQuery();

    bool searchesContent() const { return m_contentSearch; }
    void setSearchesContent(bool on);
    Task<> search() { return fetchHits(false); }
    Task<> searchMore() { return fetchHits(true); }
    bool isSearching() const { return m_search.running; }
    bool hasSearched() const { return m_search.query && !m_search.running && m_search.error.isEmpty(); }
    bool hasMoreHits() const { return m_search.nextOffset.has_value(); }
    const QList<DocumentHit>& hits() const { return m_search.hits; }
    const QString& searchError() const { return m_search.error; }

    /// Runs the task, if canAct(), and tells whether it ended well. A failure shows as one fixed error line.
    Task<bool> act(LibraryTask task);
    /// As act(), and then fetches the list anew, also when the user only cancelled a dialog; never after a failure,
    /// whose line asks the user to update the library first.
    Task<> actAndReload(LibraryTask task);
    /// For the settings: leaves the lines as they are, and makes a failure the status line `failureText`.
    Task<> configure(LibraryTask task, QString failureText);

    Task<bool> open(TechnicalDocument document);
    Task<bool> openHit(DocumentHit hit);

    Task<bool> syncNow();
    /// Of all types, for an empty one.
    Task<bool> downloadGroup(QString type);
    bool isGroupRunning() const { return bool(m_groupRunning); }
    bool isGroupCancelled() const { return m_groupCancel; }
    void cancelGroup() { m_groupCancel = true; }

private:
    struct Search {
        std::optional<QString> query;
        QList<DocumentHit> hits;
        std::optional<qint64> nextOffset;
        QString error;
        bool running = false;
    };

    LibraryContext context();
    void filter();
    void clearSearch();
    Task<> load(std::optional<Id> afterId);
    Task<> fetchHits(bool more);
    Task<> openHitPdf(DocumentHit hit, LibraryContext library);
    Task<> runSync(LibraryContext library);
    Task<> runGroupDownload(QString type, LibraryContext library);

    TaskOwner& m_owner;
    AppSettings m_settings;

    SearchableList<TechnicalDocument> m_documents;
    QList<TechnicalDocument> m_shown;
    std::optional<Id> m_nextAfterId = 0;
    QString m_typeFilter;
    QString m_query;
    BusyFlag m_loading;

    bool m_contentSearch = false;
    Search m_search;
    Generation m_searchGeneration;

    BusyFlag m_busy;
    QString m_status;
    QString m_error;
    BusyFlag m_groupRunning;
    bool m_groupCancel = false;
};

} // namespace dizur
