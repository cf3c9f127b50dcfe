#pragma once

#include "core/task_owner.h"
#include "models/documents/searchable_list.h"
#include "services/documents/offline_technical_document_cache.h"

namespace dizur {

/// The state of the library's offline view. One operation runs at a time, and the view cannot be left meanwhile.
class LocalDocuments {
public:
    using HistoryViewer = std::function<Task<>(std::optional<RevisionGroup>)>;

    /// A document as listed: its place among those of one listing. A search lists places rather than copies, since
    /// a listing may be long.
    struct Listed {
        int listing = 0;
        qsizetype index = 0;
        bool operator==(const Listed&) const = default;
    };

    LocalDocuments(TaskOwner& owner, AppSettings settings) : m_owner(owner), m_cache(std::move(settings)) {}

    bool isBusy() const { return bool(m_busy); }
    const QString& error() const { return m_error; }

    /// Starts over: an empty field, the list of documents, and a fresh listing.
    Task<> load();
    qsizetype count() const { return m_entries.items().size(); }
    const QList<Listed>& shownEntries() const { return m_shown; }
    const TechnicalDocument& entry(const Listed& listed) const { return m_entries.items()[listed.index]; }
    /// The titles of the stored copies that failed their check, and are therefore not listed.
    const QStringList& damaged() const { return m_damaged; }

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    bool searchesContent() const { return m_contentSearch; }
    void setSearchesContent(bool on);
    Task<> search();
    const std::optional<LocalSearchResult>& result() const { return m_result; }

    Task<> open(DocumentVersion version);
    /// Stays busy for as long as the viewer shows the saved history, or its absence.
    Task<> showRevisions(DocumentVersion version, HistoryViewer viewer);

private:
    void listMatching();
    /// False when the system's reader did not take the verified copy.
    Task<bool> openVerified(DocumentVersion version);

    TaskOwner& m_owner;
    OfflineTechnicalDocumentCache m_cache;
    SearchableList<TechnicalDocument> m_entries;
    int m_listing = 0;   ///< changes with m_entries
    QList<Listed> m_all; ///< every entry of m_entries
    QList<Listed> m_shown;
    QStringList m_damaged;
    QString m_query;
    bool m_contentSearch = false;
    std::optional<LocalSearchResult> m_result;
    QString m_error;
    BusyFlag m_busy;
};

} // namespace dizur
