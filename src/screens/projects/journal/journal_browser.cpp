/*
 * Keeps how the user looks at one project's journal and derives the lists to show from it. The
 * filter and the compact mode are read from the preferences at the start and written back at each
 * change. Visible entries, offline matches and search hits are kept in memos, so that frequent
 * redraws need not filter the journal again. The place among the hits is to be read after a call
 * of hits(), which restarts it for a new query and keeps it within the list.
 */
#include "screens/projects/journal/journal_browser.h"

#include "core/lists.h"
#include "core/text.h"
#include "platform/preferences.h"

#include <QDebug>

namespace dizur {
namespace {

const QString compactKey = u"dizur_journal_compact_v1"_s;
const QString originKey = u"dizur_journal_origin_"_s;
const QString typesKey = u"dizur_journal_types_"_s;
/// In the order of JournalOriginFilter.
const QStringList originNames{u"both"_s, u"own"_s, u"imported"_s};

} // namespace

JournalBrowser::JournalBrowser(ProjectSession& session) : m_session(session)
{
    // Unreadable preferences must not keep the journal from opening. What was read before the
    // failure stays, and the rest keeps its default.
    try {
        readPreferences();
    } catch (const Error& error) {
        qWarning() << "The journal opens with its default view:" << error.message();
    }
}

// Makes a key for one project: for project 42 the origin is kept under dizur_journal_origin_42.
QString JournalBrowser::preferenceKey(const QString& name) const
{
    return name + intText(m_session.projectId());
}

void JournalBrowser::readPreferences()
{
    const Preferences& stored = Preferences::get();
    m_compact = stored.getBool(compactKey).value_or(true);
    const QString origin = stored.getString(preferenceKey(originKey)).value_or(QString());
    // A missing or unknown name gives index -1, which is raised to 0, "both". The name "imported"
    // gives 2.
    m_filter.origin = JournalOriginFilter(std::max<qsizetype>(0, originNames.indexOf(origin)));
    const QStringList known = mapped(journalContentTypeLabels(), &Choice::key);
    // Stored types that have no label are dropped, since the user could not see them in the
    // filter.
    m_filter.types = filtered(stored.getStringList(preferenceKey(typesKey)).value_or(QStringList()),
        [&](const QString& type) { return known.contains(type); });
    m_filter.types.removeDuplicates();
}

void JournalBrowser::setFilter(JournalViewFilter filter)
{
    m_filter = std::move(filter);
    Preferences::get().setAll(Json::object({
        {preferenceKey(originKey), originNames[int(m_filter.origin)]},
        {preferenceKey(typesKey), Json::arrayOf(m_filter.types)},
    }));
}

void JournalBrowser::setCompact(bool compact)
{
    m_compact = compact;
    Preferences::get().set(compactKey, compact);
}

const QList<JournalEntry>& JournalBrowser::visibleEntries() const
{
    return m_visible.get(viewKey(), [this] { return journalVisibleRows(m_session.log, m_filter); });
}

const QList<JournalEntry>& JournalBrowser::offlineMatches() const
{
    // Both sides are put in lower case, so case does not matter. Blank search text matches every
    // visible entry.
    const QString needle = trim(m_session.journalSearch).toLower();
    const auto matches = [&](const JournalEntry& entry) {
        return needle.isEmpty() || entry.plainText().toLower().contains(needle);
    };
    return m_offlineMatches.get({needle, viewKey()}, [&] { return filtered(visibleEntries(), matches); });
}

Task<> JournalBrowser::search()
{
    co_await m_session.load();
    scroll.toStart();
}

// Not a coroutine: the text and the place among the hits are cleared at once, and the caller gets
// the task of the reload to await.
Task<> JournalBrowser::clearSearch()
{
    m_session.journalSearch.clear();
    restartHits({});
    return m_session.load();
}

qsizetype JournalBrowser::hitIndex()
{
    return hits().isEmpty() ? 0 : m_hitIndex;
}

std::optional<JournalSearchHit> JournalBrowser::currentHit()
{
    return hits().isEmpty() ? std::nullopt : std::optional(hits()[m_hitIndex]);
}

void JournalBrowser::stepHit(int delta)
{
    const qsizetype count = hitCount();
    if (count == 0)
        return;
    // Adding count keeps the sum from going below zero: from hit 0 of 5, a step of -1 gives 4.
    // This holds for steps back of at most count.
    m_hitIndex = (m_hitIndex + delta + count) % count;
    showWholeHitEntry = false;
    scroll.toStart();
}

const QList<JournalSearchHit>& JournalBrowser::hits()
{
    const QString& query = m_session.journalQuery();
    if (query != m_hitQuery)
        restartHits(query);
    const auto& found = m_hits.get(viewKey(), [&] { return journalSearchHits(visibleEntries(), query); });
    // A reload or a filter can shorten the list under the index: index 4 with 3 hits left becomes
    // 2. With no hits the upper bound is -1, and the outer max makes it 0.
    m_hitIndex = std::max<qsizetype>(0, std::min(m_hitIndex, found.size() - 1));
    return found;
}

void JournalBrowser::restartHits(const QString& query)
{
    m_hitQuery = query;
    m_hitIndex = 0;
    showWholeHitEntry = false;
}

} // namespace dizur
