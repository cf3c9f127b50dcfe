/*
 * Loads the records of an open project and keeps them for its sections, from the server, from the
 * saved read copy or from the local store. load() takes a ticket, readRecords() chooses by mode,
 * and readFromServer() turns to the read copy only when the read and a health check have both
 * failed. The ticket is compared again after the waits and before the shared records are replaced,
 * so an overtaken load does not overwrite them. Long lists are prepared and freed on a worker, and
 * the session's use of the read copy goes through one queue.
 */
#include "screens/projects/project_session.h"

#include "core/lists.h"
#include "core/text.h"
#include "platform/clock.h"
#include "services/api/server_reachability.h"
#include "services/local/local_store.h"
#include "services/offline/offline_project_cache.h"

namespace dizur {

// Members are initialised in the order the class declares them. `notes` stands before `m_settings`
// there, so it gets the settings before they are moved from.
ProjectSession::ProjectSession(TaskOwner& owner, AppSettings settings, Project project)
    : project(project),
      localVideos(project.id()),
      notes(owner, settings, project.id()),
      m_owner(owner),
      m_settings(std::move(settings)),
      m_projectId(project.id())
{
}

namespace {

// The synced entry itself is not counted: with 7 as the last synced id, entries 5, 7, 9 and 12
// give 2.
qsizetype countNewerThan(const QList<JournalEntry>& log, Id lastSynced)
{
    return std::ranges::count_if(log, [&](const JournalEntry& entry) { return entry.id() > lastSynced; });
}

/// What a load reads, made ready on a worker.
struct ReadLists {
    // readOnline() fills the four lists by position, so their order here must match its braces.
    ProjectImages images;
    QList<JournalEntry> log;
    QList<ProjectAiMessage> aiMessages;
    QList<ConsumptionRow> consumption;
    // This and the totals go into the session's memos together with the lists, which spares the UI
    // thread the counting.
    qsizetype unsynced = 0;
    ConsumptionTotals totals;
};

} // namespace

qsizetype ProjectSession::unsyncedLogCount() const
{
    // A project that has never been synced counts from 0, so its entries with a positive id are
    // all new.
    const Id lastSynced = project.lastAiSyncLogId().value_or(0);
    // The key is the same pair that readOnline() puts in. With another key the count would be
    // worked out again here.
    return m_unsynced.get({log, lastSynced}, [&] { return countNewerThan(log, lastSynced); });
}

const ConsumptionTotals& ProjectSession::consumptionTotals() const
{
    return m_consumptionTotals.get(consumption, [this] { return ConsumptionTotals::of(consumption); });
}

Task<> ProjectSession::load()
{
    if (!m_owner.isShown())
        co_return;
    const int ticket = m_loads.next();
    // A load is also a read of the videos. Its ticket is kept so that take() can tell whether
    // readServerVideos() began after it.
    m_loadsVideoRead = m_videoReads.next();
    m_loading = true;
    const std::optional<Error> failure = co_await failureOf(readRecords(ticket));
    // An overtaken load leaves m_loading, the error and the revision to the newer one.
    if (!isCurrent(ticket))
        co_return;
    if (failure) {
        m_error = u"Kunde inte läsa projektet: "_s + failure->text();
        m_owner.showMessage(failure->text());
    }
    // Shared by all sessions, since projectThumbnail() puts the number in its picture names, which
    // do not include the project. It rises after a failed load too.
    static int revisions = 0;
    m_revision = ++revisions;
    m_loading = false;
}

Task<> ProjectSession::recheck(Callback<bool()> holdsInput)
{
    const auto isDue = [this, &holdsInput] { return m_offline && !m_loading && !notes.isSyncing() && !holdsInput(); };
    if (!isDue())
        co_return;
    // A failed check becomes an empty value, so the comparison is false both for no answer and for
    // an unhealthy one.
    const bool healthy = co_await orNothing(api().healthCheck()) == true;
    // The user may have begun a note while the server was asked.
    if (healthy && isDue())
        co_await load();
}

Task<> ProjectSession::readServerVideos()
{
    // A load that begins while this waits takes a newer ticket, and the list read here is then
    // dropped.
    const int ticket = m_videoReads.next();
    const JsonList listed = co_await api().projects().listProjectVideos(m_projectId);
    if (m_videoReads.isCurrent(ticket))
        videos = records<ProjectVideo>(listed);
}

Task<QByteArray> ProjectSession::imageBytes(Id imageId) const
{
    return m_offline ? OfflineProjectMediaCache(m_settings).readImage(m_projectId, imageId)
                     : api().projects().projectImageBytes(m_projectId, imageId);
}

Task<> ProjectSession::readRecords(int ticket)
{
    if (isServer()) {
        // Sent first, so that the journal read next can already contain the notes that were
        // waiting.
        co_await notes.flushBeforeLoad();
        co_await readFromServer(ticket);
    } else {
        const JsonList rows = co_await LocalStore().listProjectImages(m_projectId);
        if (!isCurrent(ticket))
            co_return;
        images = records<ProjectImage>(rows);
        m_journalQuery = trim(journalSearch);
        // take() clears the error for server projects; the local path does not pass through it.
        m_error.clear();
    }
    co_await localVideos.read();
    notes.reloadAfterLoad();
}

Task<> ProjectSession::readFromServer(int ticket)
{
    const std::optional<Error> failure = co_await failureOf(readOnline(ticket, trim(journalSearch)));
    if (!failure)
        co_return;
    // The server answers, so the failure has another cause and goes to load() to be shown. Only an
    // unreachable server leads on to the copy.
    if (co_await orNothing(api().healthCheck()) == true)
        throw *failure;
    // Waits for a copy that is being written, and keeps the turn until the copy has been read.
    const auto turn = co_await m_readCopyUse.enter();
    if (isCurrent(ticket))
        useReadCopy();
}

Task<> ProjectSession::readOnline(int ticket, QString query)
{
    // Taken before the first request, so that the copy is stamped with when the read began and not
    // with when it ended.
    const qint64 copyRead = OfflineProjectCache::beginRead();
    // The reads own all that they touch, so they may go on unobserved once the limit has passed.
    ProjectContent content = co_await withTimeout(readProject(api().projects(), m_projectId, query), readCopyPatience);
    // These two are extras: a failure leaves the value empty and the load goes on without them.
    const auto links = co_await orNothing(api().repairImports().listRepairImportImageLinks(m_projectId));
    const auto origins = co_await orNothing(api().repairImports().listRepairImportJournalOrigins(m_projectId));
    if (!isCurrent(ticket))
        co_return;
    // Wrapped, with the imports' anchors and origins laid in and what the screen counts worked out, on a worker: a
    // project's journal, movements and messages may each be long.
    const Id lastSynced = content.project.lastAiSyncLogId().value_or(0);
    // The worker uses this coroutine's locals by reference, which works because the coroutine
    // waits here until it is done.
    ReadLists read = co_await inBackground([&] {
        ReadLists lists{withImportLinks(content.images, links.value_or(JsonList())),
            withOrigins(content.journal, origins), records<ProjectAiMessage>(content.aiMessages),
            records<ConsumptionRow>(content.consumption)};
        lists.unsynced = countNewerThan(lists.log, lastSynced);
        lists.totals = ConsumptionTotals::of(lists.consumption);
        return lists;
    });
    if (!isCurrent(ticket))
        co_return destroyInBackground(std::tuple(std::move(read), std::move(content)));

    take(content);
    // Each exchange puts the new list in place and hands the old one to a worker to be freed.
    destroyInBackground(std::tuple(std::exchange(images, std::move(read.images)),
        std::exchange(log, std::move(read.log)), std::exchange(aiMessages, std::move(read.aiMessages)),
        std::exchange(consumption, std::move(read.consumption))));
    // Must follow the exchange above, since the key is the session's new `log`.
    m_unsynced.put({log, lastSynced}, read.unsynced);
    m_consumptionTotals.put(consumption, std::move(read.totals));
    // The journal as read: its entries were copied to take their origins.
    destroyInBackground(std::move(content));
    m_originWarning = origins ? QString()
                              : u"Ursprunget kunde inte verifieras mot servern. Poster visas i Båda, men "
                                "Egen/Importerad är ofullständiga."_s;
    // Images whose anchors could not be read are shown without them, and nothing is said.
    m_lacksImageLinks = !links;
    // The query that was sent, not journalSearch, which may have changed during the wait.
    m_journalQuery = query;
    m_offline = false;
    m_offlineFetchedAt.reset();
    // A search result is only part of the journal and must not replace a full copy. The save is
    // started without being awaited, so the load ends before the copy is written.
    if (hasWholeJournal())
        m_owner.run(saveReadCopy(copyRead));
}

void ProjectSession::useReadCopy()
{
    const std::optional<CachedProjectSnapshot> copy = OfflineProjectCache(m_settings).readSnapshot(m_projectId);
    // Set even when there is no copy. The lists then keep their contents and m_error is set.
    m_offline = true;
    if (!copy) {
        const QString refusal = offlineReason(m_settings.serverUrl, {});
        m_error = (refusal.isEmpty() ? u"Servern är offline och projektet saknar lokal läskopia."_s
                                     : refusal + u" Projektet saknar lokal läskopia."_s)
            + u" Anslut till servern och välj Förbered offline i projektlistan, eller öppna projektet online en gång."_s;
        return;
    }
    take(*copy);
    images = records<ProjectImage>(copy->images);
    log = records<JournalEntry>(copy->journal);
    aiMessages = records<ProjectAiMessage>(copy->aiMessages);
    consumption = records<ConsumptionRow>(copy->consumption);
    const bool unverified = mapped(log, &JournalEntry::origin).contains(JournalOrigin::Unknown);
    m_originWarning = unverified ? u"Några offlineposter saknar verifierat ursprung."_s : QString();
    // Only whole journals are saved, so the copy answers no search, whatever journalSearch holds.
    m_journalQuery.clear();
    m_offlineFetchedAt = copy->fetchedAt;
}

/// Beside the load and off the UI thread, since a large journal takes long to write.
Task<> ProjectSession::saveReadCopy(qint64 read)
{
    // The lists are shared here, and taken apart on the worker.
    const auto lists = std::tuple(images, videos, log, aiMessages, consumption);
    const OfflineProjectCache cache(m_settings);
    // Held to the end of the coroutine, so that neither another save nor useReadCopy() meets a
    // half-written copy.
    const auto turn = co_await m_readCopyUse.enter();
    try {
        co_await inBackground([&, shown = project] {
            const auto& [pictures, clips, entries, messages, movements] = lists;
            const ProjectContent content{shown, mapped(pictures, &Record::json), mapped(clips, &Record::json),
                mapped(entries, &Record::json), mapped(messages, &Record::json), mapped(movements, &Record::json)};
            cache.saveSnapshot(m_projectId, content, read);
        });
    } catch (const Error& error) {
        m_owner.showMessage(u"Kunde inte uppdatera lokal läskopia: "_s + error.text());
    }
}

void ProjectSession::take(const ProjectContent& content)
{
    project = content.project;
    // Only the current load gets here, but a video list read since it began is newer.
    if (m_videoReads.isCurrent(m_loadsVideoRead))
        videos = records<ProjectVideo>(content.videos);
    m_error.clear();
}

} // namespace dizur
