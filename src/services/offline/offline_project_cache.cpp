/*
 * Stores an account's project list and whole projects as JSON text, one row per copy. A download
 * takes a ticket from beginRead(), gathers six answers in readProject(), stores them through
 * saveSnapshot() and then fetches the images. The tickets decide which of several overlapping
 * reads a copy keeps. Reading back checks schema, shape, time and, for a snapshot, the project id,
 * and throws instead of returning part of a copy.
 */
#include "services/offline/offline_project_cache.h"

#include "core/database.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace dizur {
namespace {

// contentOf() rejects any other number, so raising it makes the rows already stored unreadable
// until they are saved again.
constexpr int contentSchema = 1;

void create(Database& db)
{
    db.executeScript(uR"(
        CREATE TABLE offline_project_indexes (
            scope TEXT PRIMARY KEY,
            content TEXT NOT NULL,
            fetched_at TEXT NOT NULL);
        CREATE TABLE offline_project_snapshots (
            scope TEXT NOT NULL,
            project_id INTEGER NOT NULL,
            content TEXT NOT NULL,
            fetched_at TEXT NOT NULL,
            PRIMARY KEY (scope, project_id)))"_s);
}

Database& db()
{
    return Database::open(applicationSupportPath(u"dizur_offline_project_cache_v1.db"_s), {1, create});
}

// `key` must hold every primary key column of the table, since Replace finds the old row by them.
// It is taken by value because the content and time are added to it.
void save(const QString& table, Json key, const Json& members)
{
    const Json content = Json::object({{"schema", contentSchema}}).merge(members);
    key.set("content", content.encode()).set("fetched_at", nowUtc().iso());
    db().insert(table, key, Database::OnConflict::Replace);
}

Json contentOf(const Json& row)
{
    Json content = Json::parseText(row["content"].text()).asObject();
    if (content["schema"] != contentSchema)
        throw Error::format(u"Okänd offlinecache-version"_s);
    return content;
}

Timestamp fetchedAtOf(const Json& row)
{
    const std::optional<Timestamp> time = Timestamp::parse(row["fetched_at"].text());
    if (!time)
        throw Error::format(u"Ogiltig tidpunkt i lokal cache"_s);
    return time->toLocal();
}

JsonList recordList(const Json& list)
{
    // One element that is not an object rejects the whole list; an empty list passes.
    if (!list.isArray() || !std::ranges::all_of(list.items(), &Json::isObject))
        throw Error::format(u"Felaktig lokal projektlista"_s);
    return list.items();
}

/// The read that each copy of this run holds, by table, scope and project. A copy is checked and written under its
/// table's lock, so that of two writes the older read's cannot land last.
struct KeptReads {
    // Held while the store itself runs, not just for the comparison.
    std::mutex lock;
    QHash<QString, qint64> newest;
};

// The first ticket is 1, so 0 can mean that this run has stored nothing yet. Counter and kept
// reads both begin afresh with the program, so a row from an earlier run gives way to the first
// save.
std::atomic<qint64> readsAsked = 0;

KeptReads& keptReads(bool snapshots)
{
    // Never destroyed: tasks on worker threads may still write when the program ends.
    static auto* const indexes = new KeptReads;
    // A lock of its own, so that writing a large project does not hold up the project list.
    static auto* const projects = new KeptReads;
    return snapshots ? *projects : *indexes;
}

/// Stores through `store` unless the copy holds a read asked for after `read`.
void saveNewest(bool snapshot, const QString& copy, qint64 read, const std::function<void()>& store)
{
    KeptReads& kept = keptReads(snapshot);
    const std::scoped_lock locked(kept.lock);
    // Say read 1 is asked for, then read 2, and 2 answers first: it is stored, and 1 is dropped
    // here because 2 > 1. An equal ticket passes, so one read may be saved twice.
    if (kept.newest.value(copy, 0) > read)
        return;
    store();
    // Noted only after store() has returned. If that throws, the older mark stays and another read
    // can still be stored.
    kept.newest.insert(copy, read);
}

/// Keeps the task's result, or its failure when that is the first.
template <class T>
Task<> collect(Task<T> task, T* result, std::exception_ptr* firstFailure)
{
    // The failure is put aside rather than passed on, so the loop in readProject() gets to await
    // the remaining reads.
    try {
        *result = co_await task;
    } catch (const std::exception&) {
        if (!*firstFailure)
            *firstFailure = std::current_exception();
    }
}

} // namespace

Task<ProjectContent> readProject(ProjectsApi server, Id projectId, QString journalQuery)
{
    ProjectContent content;
    std::exception_ptr failure;
    std::array reads{
        collect(server.getProject(projectId), &content.project, &failure),
        collect(server.listProjectImages(projectId), &content.images, &failure),
        collect(server.listProjectVideos(projectId), &content.videos, &failure),
        collect(server.listProjectLog(projectId, journalQuery), &content.journal, &failure),
        collect(server.listProjectAiMessages(projectId), &content.aiMessages, &failure),
        collect(server.listProjectConsumption(projectId), &content.consumption, &failure),
    };
    // The reads write into `content` and `failure` in this frame, so none may be left unawaited
    // when the function returns or throws.
    for (Task<>& read : reads)
        co_await read;
    if (failure)
        std::rethrow_exception(failure);
    co_return content;
}

OfflineProjectCache::OfflineProjectCache(const AppSettings& settings)
    : m_settings(settings), m_scope(settings.accountScope())
{
}

std::optional<CachedProjectIndex> OfflineProjectCache::readIndex() const
{
    const auto row = db().queryRow(u"SELECT * FROM offline_project_indexes WHERE scope = ?"_s, {m_scope});
    if (!row)
        return std::nullopt;
    return CachedProjectIndex{records<Project>(recordList(contentOf(*row)["projects"])), fetchedAtOf(*row)};
}

std::optional<CachedProjectSnapshot> OfflineProjectCache::readSnapshot(Id projectId) const
{
    const auto row = db().queryRow(
        u"SELECT * FROM offline_project_snapshots WHERE scope = ? AND project_id = ?"_s, {m_scope, projectId});
    if (!row)
        return std::nullopt;
    const Json content = contentOf(*row);
    const Project project(content["project"]);
    // The id inside the content must agree with the row's key, or another project's data would be
    // shown under this id.
    if (project.optId() != projectId)
        throw Error::format(u"Projekt-ID matchar inte lokal cache"_s);
    return CachedProjectSnapshot{
        {project, recordList(content["images"]), recordList(content["videos"]), recordList(content["journal"]),
            recordList(content["aiMessages"]), recordList(content["consumption"])},
        fetchedAtOf(*row)};
}

qint64 OfflineProjectCache::beginRead()
{
    return ++readsAsked;
}

void OfflineProjectCache::saveIndex(const QList<Project>& projects, qint64 read) const
{
    saveNewest(false, m_scope, read, [&] {
        save(u"offline_project_indexes"_s, Json::object({{"scope", m_scope}}),
            Json::object({{"projects", Json::arrayOf(projects)}}));
    });
}

void OfflineProjectCache::saveSnapshot(Id projectId, const ProjectContent& content, qint64 read) const
{
    if (content.project.optId() != projectId)
        throw Error::format(u"Felaktigt projekt-ID. Lokal cache uppdateras inte."_s);
    // Checked here too, so that a copy which could not be read again never replaces one that can.
    const Json members = Json::object({{"project", content.project}, {"images", recordList(content.images)},
        {"videos", recordList(content.videos)}, {"journal", recordList(content.journal)},
        {"aiMessages", recordList(content.aiMessages)}, {"consumption", recordList(content.consumption)}});
    // The copy's name joins scope and project, such as "abc/42" for scope "abc" and project 42, so
    // projects do not compete for one mark.
    saveNewest(true, m_scope + u'/' + intText(projectId), read, [&] {
        save(u"offline_project_snapshots"_s, Json::object({{"scope", m_scope}, {"project_id", projectId}}), members);
    });
}

Task<ProjectMediaResult> OfflineProjectCache::downloadProject(ApiService api, Id projectId) const
{
    // After a suspension `this` may be gone, so the steps below use this copy, which lives in the
    // coroutine's frame.
    const OfflineProjectCache cache = *this;
    // Taken before the server is asked, because tickets rank reads by when they were requested and
    // not by when they were answered.
    const qint64 read = beginRead();
    const ProjectContent content = co_await readProject(api.projects(), projectId);
    // Off the UI thread, which would otherwise wait for a large journal, and for a page's copy being written.
    co_await inBackground([&] { cache.saveSnapshot(projectId, content, read); });
    // Comes after the save, so a failure with the images leaves the stored project in place. The
    // images are prepared even when saveSnapshot() dropped this read for a later one.
    co_return co_await OfflineProjectMediaCache(cache.m_settings).prepareImages(api, projectId, content.images);
}

} // namespace dizur
