/*
 * Compares one project's local session files with the server's list and moves whole sessions in
 * the direction that loses nothing. SyncRun holds the state of a single run: it checks the schema,
 * lists the server, passes each local file through reconcile and then downloads the ids that are
 * left. Decisions rest on copies read earlier, and the user may save during any network call, so
 * each local write goes through DiagnosticStore::update, whose callback looks at the stored file
 * again. syncAlone admits one run per project at a time.
 */
#include "services/diagnostics/diagnostic_sync_service.h"

#include "core/text.h"
#include "services/api/diagnostics_api.h"
#include "services/diagnostics/diagnostic_store.h"

#include <QScopeGuard>

namespace dizur {

namespace {

using Stored = std::optional<SessionFile>;

// Compares the whole file as text, not just the session. A file that has gone counts as touched.
bool isUntouched(const Stored& stored, const SessionFile& listed)
{
    return stored && stored->json().toUtf8() == listed.json().toUtf8();
}

/// One sync of one project.
class SyncRun {
public:
    SyncRun(Id projectId, const ApiService& api) : m_projectId(projectId), m_server(api.diagnostics()) {}

    Task<DiagnosticSyncReport> run();

private:
    Task<> listServer();
    Task<> reconcile(SessionFile file);
    Task<> upload(SessionFile file);
    Task<bool> adoptIfSame(SessionFile file);
    Task<> takeNewer(SessionFile file);
    Task<> download(QString id);

    /// The server's version as a clean file; nothing when it has no usable one.
    Task<Stored> fetch(QString id);

    void conflict(const QString& name, QStringView reason);
    void conflict(const SessionFile& file, QStringView reason) { conflict(file.session().title(u"null"_s), reason); }

    // Must be declared before m_store, whose initializer reads it.
    Id m_projectId;
    DiagnosticsApi m_server;
    DiagnosticStore m_store{m_projectId};
    QStringList m_serverIds;
    // The server's revision by session id. An id that is not here is looked up as 0, the revision
    // of a session never uploaded.
    QHash<QString, qint64> m_revisions;
    DiagnosticSyncReport m_report;
};

Task<DiagnosticSyncReport> SyncRun::run()
{
    // Comes first, so that a server with another schema stops the run before any session is read
    // or written.
    const Json status = co_await m_server.diagnosticStatus(m_projectId);
    if (!status["enabled"].isTrue() || status["schemaVersion"] != 1)
        throw Error::state(u"Serverns diagnostik-API har fel schemaversion."_s);
    co_await listServer();

    QStringList serverOnly = m_serverIds;
    const QList<SessionFile> files = co_await m_store.listLocal();
    for (const SessionFile& file : files) {
        // One removal is enough, because listServer has taken out duplicates.
        serverOnly.removeOne(file.session().id());
        co_await reconcile(file);
    }
    for (const QString& id : std::as_const(serverOnly))
        co_await download(id);
    co_return m_report;
}

Task<> SyncRun::listServer()
{
    const JsonList items = co_await m_server.diagnosticListSessions(m_projectId);
    for (const Json& item : items) {
        const QString id = item["sessionId"].text();
        // An entry without a usable id or revision is skipped, so a local file with that id is
        // treated as missing on the server.
        if (!isCanonicalUuid(id) || !item["revision"].isInt())
            continue;
        m_serverIds.append(id);
        m_revisions[id] = item["revision"].asInt();
    }
    m_serverIds.removeDuplicates();
}

// Chooses by two questions: was the file edited here, and is its base still the server's revision?
// A new dirty file has revision 0 and no server entry, so 0 == 0 and it is uploaded. A dirty file
// based on 3 while the server has 5 is a conflict, unless the contents turn out equal. A clean
// file based on 3 is replaced by 5.
Task<> SyncRun::reconcile(SessionFile file)
{
    const bool onServer = m_revisions.contains(file.session().id());
    const bool baseIsCurrent = m_revisions.value(file.session().id(), 0) == file.revision();
    if (file.isDirty()) {
        if (baseIsCurrent)
            co_await upload(file);
        else if (onServer && co_await adoptIfSame(file))
            ++m_report.unchanged;
        else
            conflict(file, u": ändrad eller borttagen på servern. Lokal kopia bevarad.");
    } else if (!onServer) {
        // A clean file was in step with the server once, so its absence there is reported, and the
        // file is neither deleted nor uploaded again.
        conflict(file, u": sessionen saknas på servern. Lokal kopia bevarad.");
    } else if (baseIsCurrent) {
        ++m_report.unchanged;
    } else {
        co_await takeNewer(file);
    }
}

Task<> SyncRun::upload(SessionFile file)
{
    const DiagnosticSession session = file.session();
    Json answer;
    try {
        // Sends the base revision along, so that a change made on the server since the listing
        // comes back as a conflict instead of being overwritten. Other errors end the sync.
        answer = co_await m_server.diagnosticPutSession(m_projectId, session.id(), session, file.revision());
    } catch (const DiagnosticRevisionConflict&) {
        co_return conflict(file, u": versionskonflikt. Lokal kopia bevarad.");
    }
    const qint64 revision = answer["revision"].asInt();
    // What the user saved during the upload stays dirty, and goes up next time on top of the new revision.
    const auto rebase = [&](const Stored& stored) {
        // A file removed during the upload is not created again, and the upload is then not
        // counted.
        return stored ? Stored(stored->rebased(revision, !isUntouched(stored, file))) : std::nullopt;
    };
    if (co_await m_store.update(session.id(), rebase))
        ++m_report.uploaded;
}

/// The server may hold this very content already, as it does when the answer to an upload was lost.
Task<bool> SyncRun::adoptIfSame(SessionFile file)
{
    const Stored theirs = co_await fetch(file.session().id());
    if (!theirs || theirs->session() != file.session())
        co_return false;
    // Takes over the server's revision and clears the dirty mark, but only if the local file is
    // still the one compared. Otherwise the caller reports a conflict.
    co_return co_await m_store.update(
        file.session().id(), [&](const Stored& stored) { return stored == file ? theirs : std::nullopt; });
}

Task<> SyncRun::takeNewer(SessionFile file)
{
    const Stored theirs = co_await fetch(file.session().id());
    if (!theirs)
        co_return conflict(file, u": kunde inte läsa senaste serverversionen.");
    // A save made during the download wins over the server's version, and is reported as a
    // conflict.
    const auto unlessSaved = [&](const Stored& stored) { return isUntouched(stored, file) ? theirs : std::nullopt; };
    if (co_await m_store.update(file.session().id(), unlessSaved))
        ++m_report.updated;
    else
        conflict(file, u": ändrades lokalt under nedladdningen.");
}

Task<> SyncRun::download(QString id)
{
    const Stored theirs = co_await fetch(id);
    if (!theirs)
        co_return conflict(id, u": serveruppgift kunde inte hämtas.");
    // If a file with this id has appeared since the local listing, it is kept and nothing is
    // counted; the next sync compares the two.
    if (co_await m_store.update(id, [&](const Stored& stored) { return stored ? std::nullopt : theirs; }))
        ++m_report.downloaded;
}

Task<Stored> SyncRun::fetch(QString id)
{
    const Json answer = (co_await m_server.diagnosticGetSession(m_projectId, id)).value_or(Json());
    const DiagnosticSession session(answer["session"]);
    // Under another id than its own, a session would vanish from the list.
    if (session.id() != id || !answer["revision"].isInt())
        co_return std::nullopt;
    co_return SessionFile::of(answer["revision"].asInt(), false, session);
}

void SyncRun::conflict(const QString& name, QStringView reason)
{
    ++m_report.conflicts;
    m_report.messages.append(name + reason.toString());
}

Task<DiagnosticSyncReport> syncAlone(Id projectId, std::optional<ApiService> api)
{
    // Shared by all service objects, so two of them for the same project cannot sync at once.
    static QSet<Id> busyProjects;
    if (!api)
        throw Error::state(u"Projektet är i lokalt läge."_s);
    if (busyProjects.contains(projectId))
        throw Error::state(u"Synkronisering av projektets mätplaner pågår redan."_s);
    busyProjects.insert(projectId);
    // Set up only after the checks, so a refused call does not release the project for the run
    // that holds it. It also releases the project when the sync fails.
    const auto release = qScopeGuard([projectId] { busyProjects.remove(projectId); });
    SyncRun sync(projectId, *api);
    co_return co_await sync.run();
}

} // namespace

QString DiagnosticSyncReport::summary() const
{
    return u"%1 uppladdade, %2 hämtade, %3 uppdaterade, %4 oförändrade, %5 konflikter."_s.arg(
        intText(uploaded), intText(downloaded), intText(updated), intText(unchanged), intText(conflicts));
}

Task<DiagnosticSyncReport> DiagnosticSyncService::sync() const
{
    return syncAlone(m_projectId, m_api);
}

} // namespace dizur
