/*
 * Keeps a project's sessions as one JSON file each, named by session id, and does the file work on
 * background tasks. Every write passes through update, which reads the stored file, lets a
 * callback decide and writes its answer, all under one lock that listing takes too. saveLocal is
 * such a callback, and refuses a save based on content that is no longer stored. Measurement
 * choices come from the project's board file and take no part in that locking.
 */
#include "services/diagnostics/diagnostic_store.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/text.h"
#include "platform/folders.h"
#include "services/pcb/pcb_repository.h"

namespace dizur {

namespace {

const QString fileExtension = u".json"_s;

// Listing takes it too, since Windows cannot replace a file that is being read.
std::mutex sessionFilesLock;

// The id becomes a file name, so anything but a canonical UUID is refused before it can add
// separators to the path.
QString sessionPath(const QString& folder, const QString& id)
{
    if (!isCanonicalUuid(id))
        throw Error::format(u"Ogiltigt sessions-ID."_s);
    return joinPath(folder, id + fileExtension);
}

// Nothing means that the file does not exist; one that exists but cannot be parsed or checked
// throws instead.
std::optional<SessionFile> readSession(const QString& path)
{
    return fileExists(path) ? std::optional(SessionFile::checked(Json::parse(readFile(path)))) : std::nullopt;
}

QList<SessionFile> listSessions(const QString& folder)
{
    const std::scoped_lock lock(sessionFilesLock);
    QList<SessionFile> files;
    for (const FolderEntry& entry : listFolder(createFolder(folder))) {
        const QString id = baseNameWithoutExtension(entry.name);
        if (entry.type != PathType::File || extension(entry.name) != fileExtension || !isCanonicalUuid(id))
            continue;
        // A file whose content carries another id than its name is left out, since a save would go
        // to the file named after the content's id.
        if (const auto file = readSession(entry.path); file && file->session().id() == id)
            files.append(*file);
    }
    sortBy(files, [](const SessionFile& file) { return file.session().title(); });
    return files;
}

QList<PcbMeasurementChoice> choicesOn(const PcbBoard& board)
{
    QList<PcbMeasurementChoice> choices;
    for (const PcbMeasurement& reading : board.measurements()) {
        if (!isCanonicalUuid(reading.id()))
            continue;
        // A reading of 3.3 V by method DMM on board Main is shown as "3.3 V · DMM · Main".
        choices.append({PcbLink::to(board.id(), reading["a"], reading["b"], reading.id()), board.name(),
            u"%1 %2 · %3 · %4"_s.arg(reading.value(), reading.unit(), reading.method(), board.name())});
    }
    return choices;
}

QList<PcbMeasurementChoice> readChoices(const PcbRepository& repository)
{
    // A project without a board file has no boards, and so gives an empty list rather than an
    // error.
    const Json boards = Json::parse(repository.readBytes().value_or("[]"));
    if (!boards.isArray())
        throw Error::format(u"Ogiltigt PCB-register."_s);
    QList<PcbMeasurementChoice> choices;
    for (const PcbBoard& board : records<PcbBoard>(boards.objects())) {
        if (!isCanonicalUuid(board.id()))
            continue;
        // Missing measurements count as none, but a value such as a number fails the whole list.
        if (!board["measurements"].orElse(Json::array()).isArray())
            throw Error::type(u"Kretskortets mätningar är ingen lista."_s);
        choices += choicesOn(board);
    }
    return choices;
}

} // namespace

DiagnosticStore::DiagnosticStore(Id projectId)
    : m_projectId(projectId),
      m_folder(joinPath(applicationSupportPath(u"diagnostics"_s), u"project_"_s + intText(projectId)))
{
}

Task<QList<SessionFile>> DiagnosticStore::listLocal() const
{
    return inBackground([folder = m_folder] { return listSessions(folder); });
}

Task<> DiagnosticStore::saveLocal(DiagnosticSession session, std::optional<DiagnosticSession> expected) const
{
    // The checks run inside update's lock, so no other save can slip in between them and the
    // write.
    co_await update(session.id(), [&](const std::optional<SessionFile>& stored) {
        if (!expected && stored)
            throw Error::state(u"Sessionen finns redan på datorn. Ladda om innan du sparar."_s);
        if (expected && (!stored || stored->session().json().toUtf8() != expected->json().toUtf8()))
            throw Error::state(u"Sessionen ändrades medan du redigerade. Inga uppgifter skrevs över."_s);
        // The stored revision is kept and only the dirty mark set: an edit on top of revision 4
        // stays at 4, which the next sync names as its base. A new session starts at 0.
        return SessionFile::of(stored ? stored->revision() : 0, true, session);
    });
}

Task<bool> DiagnosticStore::update(const QString& sessionId, Change change) const
{
    return inBackground([folder = m_folder, sessionId, change] {
        const QString path = sessionPath(folder, sessionId);
        const std::scoped_lock lock(sessionFilesLock);
        // The callback runs with the lock held, and the mutex is not recursive, so it must not
        // wait for another update or listing. If it throws, nothing is written.
        const auto changed = change(readSession(path));
        if (changed)
            writeFileSafely(path, changed->json().toUtf8(2), {.backupSuffix = u".bak"_s});
        return changed.has_value();
    });
}

Task<QList<PcbMeasurementChoice>> DiagnosticStore::pcbMeasurementChoices() const
{
    return inBackground([repository = PcbRepository(m_projectId)] { return readChoices(repository); });
}

} // namespace dizur
