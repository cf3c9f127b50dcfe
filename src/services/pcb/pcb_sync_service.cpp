/*
 * Brings a project's local boards and the server's into step, one run per project at a time. A run
 * reads the server's status, the local list and the server's revisions, then settles the local
 * boards one by one before it looks at those only the server has. The decision for a board
 * compares three things: its fingerprint now, the entry saved at its last exchange, and the
 * server's revision. Conflicts are reported and the run goes on, while an error ends it. Entries
 * are saved after the exchange they describe, so a later run can pick up a stopped one.
 */
#include "services/pcb/pcb_sync_service.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/images.h"
#include "services/pcb/pcb_repository.h"
#include "services/pcb/pcb_sync_state.h"
#include "services/pcb/pcb_wire_board.h"

#include <QScopeGuard>

namespace dizur {

namespace {

/// A server that accepts the connection and never answers would hold the sync, and with it the workspace, for good.
/// Only the two reads that begin a run are limited: a write is never given up on, since its outcome would be unknown.
constexpr auto readPatience = 30s;

QSet<Id>& activeProjects()
{
    static QSet<Id> projects;
    return projects;
}

Task<QString> digestOf(const QString& path)
{
    return inBackground([path] { return sha256OfFile(path); });
}

/// One sync of one project.
class SyncRun {
public:
    SyncRun(const ApiService& api, Id projectId, bool downloadRemote)
        : m_server(api.pcb()), m_projectId(projectId), m_downloadRemote(downloadRemote), m_repository(projectId)
    {
    }

    Task<PcbSyncReport> run();

private:
    QList<PcbBoard> storedBoards() const;
    void readStore();
    void writeBoardsIfUntouched();

    // `mayRecord` is false on the second look at a board, which keeps the recursion to one step.
    Task<> syncLocalBoard(qsizetype index, std::optional<qint64> serverRevision, bool mayRecord = true);
    Task<bool> recordIfServerHasIt(PcbBoard board, QString fingerprint);
    Task<> fetchUnknownBoard(QString id);
    void addConflict(const QString& board, const QString& reason);

    Task<> upload(PcbBoard board, QString fingerprint, std::optional<qint64> serverRevision);
    Task<qint64> put(PcbWireBoard board, qint64 baseRevision);
    Task<QString> uploadPhoto(QString boardId, QString path);

    Task<> download(QString id, Json message, qsizetype index);
    Task<QString> downloadPhoto(QString boardId, QString assetId);

    PcbApi m_server;
    Id m_projectId;
    bool m_downloadRemote;
    PcbRepository m_repository;
    QList<PcbBoard> m_boards;
    // Fingerprint of boards.json as this run last read or wrote it. A different one on disk means
    // that somebody else has written the file.
    QString m_listFingerprint;
    // Empty until readStore() has accepted the local list; everything that handles a board relies
    // on it being set.
    std::optional<PcbSyncState> m_state;
    PcbSyncReport m_report;
};

Task<PcbSyncReport> SyncRun::run()
{
    // Comes before anything local is touched, so an unsuitable server leaves the project folder as
    // it was.
    const Json status = co_await withTimeout(m_server.pcbSyncStatus(m_projectId), readPatience);
    if (!status["enabled"].isTrue() || status["schemaVersion"] != 1)
        throw Error::state(u"Serverns PCB-API har en annan version. Ingen synk utförd."_s);
    co_await inBackground([this] { readStore(); });

    Json revisions = Json::object();
    for (const Json& item : co_await withTimeout(m_server.pcbSyncListBoards(m_projectId), readPatience)) {
        // An item with a malformed ID or revision is dropped. A local board that it names is then
        // treated as missing on the server.
        if (const QString id = item["boardId"].text(); isCanonicalUuid(id) && item["revision"].isInt())
            revisions.set(id, item["revision"]);
    }

    // Taken before any download. Updates replace a board in its own place and new boards go last,
    // so these indexes stay right throughout the loop.
    const QStringList localIds = mapped(m_boards, &PcbBoard::id);
    for (qsizetype i = 0; i < localIds.size(); ++i)
        co_await syncLocalBoard(i, revisions[localIds.at(i)].optInt());
    for (const QString& id : revisions.keys()) {
        if (m_downloadRemote && !localIds.contains(id))
            co_await fetchUnknownBoard(id);
    }
    co_return m_report;
}

QList<PcbBoard> SyncRun::storedBoards() const
{
    return PcbRepository::parse(m_repository.readBytes(), u"Ogiltig lokal boards.json"_s);
}

// Ends the run before any board is exchanged if an ID is malformed or occurs twice, since entries,
// photo folders and server boards are all found by ID.
void SyncRun::readStore()
{
    createFolder(m_repository.dir());
    m_boards = storedBoards();
    m_listFingerprint = pcbFingerprint(Json::arrayOf(m_boards));
    QStringList ids = mapped(m_boards, &PcbBoard::id);
    if (!std::ranges::all_of(ids, isCanonicalUuid) || ids.removeDuplicates() > 0)
        throw Error::format(u"Lokala kretskort har saknade/dubbla ID. Synk avbruten."_s);
    m_state.emplace(m_repository.dir());
}

void SyncRun::writeBoardsIfUntouched()
{
    // Held across the read, the comparison and the write, so that no other holder of the lock can
    // change the list in between.
    const auto lock = PcbRepository::lockForWriting();
    if (pcbFingerprint(Json::arrayOf(storedBoards())) != m_listFingerprint) {
        throw Error::state(
            u"Lokala kretskort ändrades medan synken pågick. Inga serverbilder skrivs över; försök igen."_s);
    }
    const Json list = Json::arrayOf(m_boards);
    writeSyncedJson(m_repository.boardsPath(), list);
    // Without this, the next download in the same run would take our own write for somebody else's
    // and stop.
    m_listFingerprint = pcbFingerprint(list);
}

Task<> SyncRun::syncLocalBoard(qsizetype index, std::optional<qint64> serverRevision, bool mayRecord)
{
    const PcbBoard board = m_boards.at(index);
    const QString name = board.name(board.id());
    const QString fingerprint = co_await inBackground([&] { return pcbFingerprint(board); });
    const auto entry = m_state->entry(board.id());
    // A board without an entry counts as changed here. With an entry at revision 4, an unchanged
    // fingerprint and 5 on the server, only changedThere is true, and the board is downloaded or
    // counted as pending.
    const bool changedHere = !entry || entry->hasLocalChanges(fingerprint);
    const bool changedThere = entry && entry->revision() != serverRevision;
    const bool unrecorded = serverRevision && (!entry || (changedHere && changedThere));

    // Must come first: a missing revision also makes changedThere true, and the branches below
    // would misread a removed board as one changed on the server.
    if (entry && !serverRevision) {
        addConflict(name, u": fanns tidigare på servern, saknas nu. Ingen återskapning."_s);
    } else if (mayRecord && unrecorded && co_await recordIfServerHasIt(board, fingerprint)) {
        // The entry has just been saved, so the second look starts from it and may find nothing
        // left to do, or an upload to resume.
        co_await syncLocalBoard(index, serverRevision, false);
    } else if (serverRevision && !entry) {
        addConflict(name, u": samma ID finns redan på servern. Ingen överskrivning."_s);
    } else if (changedHere && changedThere) {
        addConflict(name, u": både servern och denna dator har ändringar."_s);
    } else if (changedHere) {
        // Reached without a server revision only for a board that has no entry either, which is a
        // new one.
        co_await upload(board, fingerprint, serverRevision);
        ++m_report.uploaded;
    } else if (!changedThere) {
        ++m_report.unchanged;
    } else if (!m_downloadRemote) {
        ++m_report.pendingRemote;
    } else if (const auto message = co_await m_server.pcbSyncGetBoard(m_projectId, board.id())) {
        co_await download(board.id(), *message, index);
        ++m_report.updatedLocally;
    } else {
        addConflict(name, u": kretskortet försvann från servern under synk."_s);
    }
}

/// A sync that was stopped between an exchange and its record in the state leaves a board that looks changed on both
/// sides, or unknown here, while the server holds exactly this board or its claim. Only then is the exchange recorded
/// after all, and the board is looked at again.
Task<bool> SyncRun::recordIfServerHasIt(PcbBoard board, QString fingerprint)
{
    const QString id = board.id();
    const auto message = co_await m_server.pcbSyncGetBoard(m_projectId, id);
    if (!message || (*message)["boardId"] != id || !(*message)["revision"].isInt())
        co_return false;
    const qint64 revision = (*message)["revision"].asInt();
    const PcbWireBoard theirs((*message)["board"]);
    PcbSyncEntry entry = m_state->entry(id).value_or(PcbSyncEntry::unsent());
    if (theirs.isPlaceholder()) {
        // The claim that this computer made for the board, before its upload began.
        if (m_state->entry(id) || PcbWireBoard::placeholder(board) != theirs)
            co_return false;
        entry.markPending(revision);
        co_await m_state->save(id, entry);
        co_return true;
    }

    // The photos that the server has and this computer has too, by their content.
    for (const QString& assetId : theirs.assetIds()) {
        if (!isCanonicalUuid(assetId))
            co_return false;
        // Only downloaded photos carry the asset ID in their file name. Photos uploaded from here
        // are known from the entry already, since uploadPhoto() saves them one by one.
        if (const QString fetched = joinPath(m_repository.photoFolder(id), u"server_"_s + assetId + u".jpg"_s);
            fileExists(fetched))
            entry.addAsset(co_await digestOf(fetched), assetId);
    }
    QStringList paths;
    bool wellFormed = true;
    try {
        paths = PcbWireBoard::photoPaths(board);
    } catch (const Error&) {
        // A board whose photos cannot be listed counts as no match here, rather than ending the
        // run.
        wellFormed = false;
    }
    if (!wellFormed)
        co_return false;
    QHash<QString, QString> assetIds;
    for (const QString& path : std::as_const(paths)) {
        // One photo that is missing, or whose content has no known asset ID, is enough to make
        // this no match.
        const auto assetId = fileExists(path) ? entry.assetId(co_await digestOf(path)) : std::nullopt;
        if (!assetId)
            co_return false;
        assetIds.insert(path, *assetId);
    }
    // Builds what an upload would send now and compares it whole. If the entry says revision 7 and
    // the server took our upload as 8 before the run stopped, the two are equal and 8 is recorded.
    if (PcbWireBoard::of(board, assetIds) != theirs)
        co_return false;
    entry.markSynced(revision, fingerprint);
    co_await m_state->save(id, entry);
    co_return true;
}

Task<> SyncRun::fetchUnknownBoard(QString id)
{
    // An entry without a local board means that the board was here once. Fetching it would undo a
    // removal, so it is reported, by ID since no local name is left.
    if (m_state->entry(id))
        co_return addConflict(id, u": lokalt kort saknas men fanns tidigare. Återställs inte automatiskt."_s);
    const auto message = co_await m_server.pcbSyncGetBoard(m_projectId, id);
    if (!message)
        co_return;
    // Checked here because download() throws on a placeholder, which would end the run for the
    // remaining boards too.
    if (PcbWireBoard((*message)["board"]).isPlaceholder())
        co_return addConflict(id, u": ofärdig uppladdning på servern."_s);
    co_await download(id, *message, m_boards.size());
    ++m_report.downloaded;
}

void SyncRun::addConflict(const QString& board, const QString& reason)
{
    ++m_report.conflicts;
    m_report.messages.append(board + reason);
}

Task<> SyncRun::upload(PcbBoard board, QString fingerprint, std::optional<qint64> serverRevision)
{
    const QString id = board.id();
    const QStringList paths = PcbWireBoard::photoPaths(board);
    // All photos are checked before the claim is made, so a missing one leaves nothing half-made
    // on the server.
    for (const QString& path : paths) {
        if (!fileExists(path))
            throw Error::fileSystem(u"Foto saknas. Ingen uppladdning påbörjas för kortet."_s, path);
    }

    // A new board is first claimed with a placeholder at base revision 0. Saving the claim as
    // pending lets a later run resume, and uploadPhoto() needs the entry to exist.
    if (!serverRevision) {
        serverRevision = co_await put(PcbWireBoard::placeholder(board), 0);
        PcbSyncEntry entry = PcbSyncEntry::unsent();
        entry.markPending(*serverRevision);
        co_await m_state->save(id, entry);
    }
    QHash<QString, QString> assetIds;
    for (const QString& path : paths)
        assetIds.insert(path, co_await uploadPhoto(id, path));

    // Sent last, when all its photos have asset IDs. If the claim came back as revision 1, this
    // write is based on 1.
    const qint64 revision = co_await put(PcbWireBoard::of(board, assetIds), *serverRevision);
    // Read afresh, because uploadPhoto() has added assets to the saved entry; saving an older copy
    // would lose them.
    PcbSyncEntry entry = m_state->entry(id).value();
    entry.markSynced(revision, fingerprint);
    co_await m_state->save(id, entry);
}

Task<qint64> SyncRun::put(PcbWireBoard board, qint64 baseRevision)
{
    const Json reply = co_await m_server.pcbSyncPutBoard(m_projectId, board.id(), board, baseRevision);
    co_return reply["revision"].asInt();
}

Task<QString> SyncRun::uploadPhoto(QString boardId, QString path)
{
    if (!fileExists(path))
        throw Error::fileSystem(u"En lokal bild saknas – uppladdningen avbryts"_s, path);
    const QString digest = co_await digestOf(path);
    PcbSyncEntry entry = m_state->entry(boardId).value();
    // Photos are known by content, not path: the same picture under two names is sent once, and
    // one sent before is not sent again.
    if (const auto known = entry.assetId(digest))
        co_return *known;

    const Json reply = co_await m_server.pcbSyncUploadAsset(m_projectId, boardId, path);
    const QString assetId = reply["assetId"].text();
    if (!isCanonicalUuid(assetId))
        throw Error::format(u"Servern gav ett ogiltigt bild-ID."_s);
    entry.addAsset(digest, assetId);
    // Saved after each photo, so that a stopped upload does not have to resend those that arrived.
    co_await m_state->save(boardId, entry);
    co_return assetId;
}

/// Puts the server's board at `index` of the list, which is its end for a new board.
Task<> SyncRun::download(QString id, Json message, qsizetype index)
{
    const PcbWireBoard wire(message["board"]);
    if (!isCanonicalUuid(message["boardId"].text()))
        throw Error::format(u"Ogiltigt server-ID för kretskort."_s);
    // Both the message and the board inside it must carry the requested ID, before any photo or
    // list is written.
    if (message["boardId"] != id || wire.id() != id)
        throw Error::format(u"Kretskortets server-ID stämmer inte."_s);
    if (wire.isPlaceholder())
        throw Error::state(u"Kortet "_s + id + u" har en ofärdig bilduppladdning på servern."_s);
    const qint64 revision = message["revision"].asInt();

    // Starts empty, so the saved entry names only the photos of the board as the server has it
    // now.
    PcbSyncEntry entry = PcbSyncEntry::unsent();
    QHash<QString, QString> paths;
    for (const QString& assetId : wire.assetIds()) {
        const QString path = co_await downloadPhoto(id, assetId);
        entry.addAsset(co_await digestOf(path), assetId);
        paths.insert(assetId, path);
    }

    const PcbBoard board = wire.toLocal(paths);
    // With three boards, index 3 grows the list to four, while index 1 leaves its length alone.
    m_boards.resize(std::max(m_boards.size(), index + 1));
    m_boards[index] = board;
    // Photos are in place before the list that points to them, and the list before the entry. If
    // the run stops ahead of the last save, recordIfServerHasIt() can recognise the board from its
    // downloaded files.
    co_await inBackground([&] {
        writeBoardsIfUntouched();
        entry.markSynced(revision, pcbFingerprint(board));
    });
    co_await m_state->save(id, entry);
}

Task<QString> SyncRun::downloadPhoto(QString boardId, QString assetId)
{
    // The id becomes a file name.
    if (!isCanonicalUuid(assetId))
        throw Error::format(u"Ogiltigt bild-ID från servern."_s);
    const QString path = joinPath(m_repository.photoFolder(boardId), u"server_"_s + assetId + u".jpg"_s);
    // A copy that no longer has the digest it was agreed on with is damaged, and fetched again to replace it.
    const std::optional<PcbSyncEntry> known = m_state->entry(boardId);
    const std::optional<QString> agreed = known ? known->digestOfAsset(assetId) : std::nullopt;
    // A file without an agreed digest is accepted as it stands; with one, its content must match.
    if (fileExists(path) && (!agreed || co_await digestOf(path) == *agreed))
        co_return path;

    const QByteArray bytes = co_await m_server.pcbSyncDownloadAsset(m_projectId, boardId, assetId);
    if (bytes.isEmpty())
        throw Error::format(u"Tom bild från servern."_s);
    co_await inBackground([&] {
        // Comes before the write, so bytes that fail the check never replace an existing copy.
        requireWholePicture(bytes);
        writeFileSafely(path, bytes, {.temporarySuffix = u".part"_s});
    });
    co_return path;
}

Task<PcbSyncReport> syncAlone(ApiService api, Id projectId, bool downloadRemote)
{
    if (activeProjects().contains(projectId))
        throw Error::state(u"En synkronisering av detta projekt pågår redan."_s);
    activeProjects().insert(projectId);
    // Frees the project when the run throws as well. Nothing suspends between the check above and
    // the insert, so another task on the same thread cannot slip in.
    const auto release = qScopeGuard([projectId] { activeProjects().remove(projectId); });
    // Lives in this coroutine until run() has ended, which its background work needs, as it
    // captures `this`.
    SyncRun sync(api, projectId, downloadRemote);
    co_return co_await sync.run();
}

} // namespace

QString PcbSyncReport::summary() const
{
    QString text = intText(uploaded) + u" uppladdade, "_s + intText(downloaded) + u" hämtade, "_s
        + intText(updatedLocally) + u" uppdaterade lokalt, "_s + intText(unchanged) + u" oförändrade, "_s
        + intText(conflicts) + u" konflikter"_s;
    // Boards waiting to be fetched are mentioned only when there are some, which takes a run with
    // downloads turned off.
    if (pendingRemote > 0)
        text += u", "_s + intText(pendingRemote) + u" väntar på hämtning"_s;
    return text + u'.';
}

Task<PcbSyncReport> PcbSyncService::sync(bool downloadRemote) const
{
    return syncAlone(m_api, m_projectId, downloadRemote);
}

} // namespace dizur
