#pragma once

#include "models/projects/journal_view_filter.h"
#include "screens/projects/project_session.h"
#include "widgets/kit/scrolling.h"

#include <QSet>

namespace dizur {

/// How the user looks at a project's journal: the filter, the search and what is unfolded.
class JournalBrowser {
public:
    explicit JournalBrowser(ProjectSession& session);

    const JournalViewFilter& filter() const { return m_filter; }
    /// Remembered for this project.
    void setFilter(JournalViewFilter filter);
    bool isCompact() const { return m_compact; }
    /// Remembered for all projects.
    void setCompact(bool compact);

    const QList<JournalEntry>& visibleEntries() const;
    /// Those that hold the search text as it is typed, for when there is no server to ask.
    const QList<JournalEntry>& offlineMatches() const;

    /// From when a search has been run until it is cleared; typing alone changes nothing.
    bool isSearching() const { return !m_session.hasWholeJournal(); }
    bool canReorder() const { return !isSearching() && !m_filter.isActive(); }
    Task<> search();
    Task<> clearSearch();

    qsizetype hitCount() { return hits().size(); }
    qsizetype hitIndex();
    std::optional<JournalSearchHit> currentHit();
    /// Wraps around at both ends.
    void stepHit(int delta);

    bool filtersOpen = false;
    bool showWholeHitEntry = false;
    QSet<Id> unfolded;
    ScrollHandle scroll;
    /// The moves of entries, sent one after the other.
    TaskQueue moves;

private:
    using Entries = QList<JournalEntry>;
    using ViewKey = std::tuple<int, JournalViewFilter, Entries>;

    ViewKey viewKey() const { return {m_session.revision(), m_filter, m_session.log}; }
    QString preferenceKey(const QString& name) const;
    void readPreferences();
    const QList<JournalSearchHit>& hits();
    void restartHits(const QString& query);

    ProjectSession& m_session;
    JournalViewFilter m_filter;
    bool m_compact = true;
    qsizetype m_hitIndex = 0;
    QString m_hitQuery;
    Memo<ViewKey, Entries> m_visible;
    Memo<std::pair<QString, ViewKey>, Entries> m_offlineMatches;
    Memo<ViewKey, QList<JournalSearchHit>> m_hits;
};

} // namespace dizur
