/*
 * Stores a document version's PDF, metadata, page text and revision list in the offline folder.
 * Each public save checks the server address, takes the program-wide turn, and verifies the local
 * PDF before it asks the server for anything. New content is first written to a temporary folder
 * inside the document folder, checked there, and then moved into place; the three JSON files share
 * replace() for this. Because the account or folder can change during any wait, isCurrent is asked
 * again after waits and mayCommit() comes before files are moved.
 */
#include "services/documents/document_writer.h"

#include "core/files.h"
#include "core/text.h"
#include "services/account/server_address.h"
#include "services/documents/document_sync_preferences.h"
#include "services/offline/offline_library_storage.h"

namespace dizur {
namespace {

/// Room for a version's metadata and its backup.
constexpr qint64 metadataRoom = 320 * 1024;

// Shared by all writers in the program, not one per object, so two separate writers also exclude
// each other.
BusyFlag writing;

Error writeVerificationError()
{
    return Error::state(u"Skrivverifiering misslyckades"_s);
}

// Missing is fine because the move then creates the file. Anything else, such as a folder, must
// stop the caller before it moves something there.
bool isFileOrMissing(const QString& path)
{
    return pathType(path) == PathType::File || pathType(path) == PathType::Missing;
}

// Reads the bytes back before they count as written. Both calls write to the staging folder, so a
// failure here leaves the stored files as they were.
void writeVerified(const QString& path, const QByteArray& bytes, qint64 maxBytes, const Error& failure)
{
    writeFile(path, bytes);
    // What the readers would refuse must not take the place of what they accept.
    if (bytes.size() > maxBytes || readFile(path) != bytes)
        throw failure;
}

/// Nothing when there is no file. Throws for one that is not the metadata of this very PDF.
std::optional<TechnicalDocument> storedMetadata(const QString& path, const DocumentVersion& version, qint64 size)
{
    const Error invalid = Error::state(u"Ogiltig lokal dokumentförteckning"_s);
    const PathType type = pathType(path);
    if (type == PathType::Missing)
        return std::nullopt;
    if (type != PathType::File || fileSize(path) > Sidecar::metadata.maxBytes)
        throw invalid;
    const TechnicalDocument stored(Json::parse(readFile(path)));
    if (!stored.is(version) || stored.sizeBytes() != size)
        throw invalid;
    // Passed through snapshot() like the server's answer, so that publishMetadata() compares two
    // records of the same form.
    return stored.snapshot(version, size);
}

// No record gives empty bytes, which replace() takes to mean that there is nothing to back up.
template <class T>
QByteArray bytesOf(const std::optional<T>& record)
{
    return record ? record->json().toUtf8() : QByteArray();
}

} // namespace

DocumentDiskSpaceException::DocumentDiskSpaceException()
    : Error(
          u"Dokumenthämtning pausad: ledigt diskutrymme kan inte verifieras eller diskreservens inställning är ogiltig eller underskrids."_s)
{
}

// Kept as a local in each public save, so both holds last across every wait until that save ends,
// also when it throws.
struct DocumentWriter::Turn {
    BusyFlag::Hold onlyWriter;
    BusyFlag::Hold libraryStaysPut;
};

// One change to a JSON file beside the PDF, as replace() carries it out. The content must be
// complete before the call, since its size is checked against the sidecar's limit there.
struct DocumentWriter::Replacement {
    const Sidecar& sidecar;
    QString stagingPrefix;
    QString stagedName = u"snapshot.json"_s;
    QByteArray content;
    /// Becomes the backup. When it is empty, the backup stays as it is.
    QByteArray previous;
    Error backupFailure = writeVerificationError();
};

DocumentWriter::DocumentWriter(
    AppSettings settings, ApiService api, IsCurrent isCurrent, std::optional<DocumentFolder> expectedFolder)
    : m_settings(std::move(settings)),
      m_api(std::move(api)),
      m_isCurrent(std::move(isCurrent)),
      m_folder(std::move(expectedFolder))
{
}

Task<bool> DocumentWriter::save(DocumentVersion version, bool refresh)
{
    const Id owner = documentOwner(m_settings, version);
    requireOwnServer();
    if (!m_isCurrent())
        co_return false;
    const Turn turn = takeTurn();

    // Three cases follow from this: a verified PDF is kept and only its metadata is handled, a
    // missing one is downloaded, and a file that fails the check is downloaded anew.
    const std::optional<qint64> storedSize = co_await storedPdfSize(version);
    const PathType found = pathType(m_folder->pdfPath(version));
    // A copy that fails its check is fetched again and replaced; a folder or a link in its place is left alone.
    const bool damaged = !storedSize && found == PathType::File;
    if (!storedSize && found != PathType::Missing && !damaged)
        throw Error::state(u"Befintlig offlinefil är ogiltig"_s);
    if (!m_isCurrent())
        co_return false;
    const TechnicalDocument detail(co_await m_api.documents().technicalDocumentDetail(owner, version.id));
    const qint64 size = detail.confirmedSize(version);
    if (!m_isCurrent())
        co_return false;

    // The file is checked a second time because it may have changed while the server answered. An
    // empty result differs from every size, so a PDF that has vanished or been damaged since also
    // throws.
    if (storedSize && co_await storedPdfSize(version) != size)
        throw pdfIntegrityError();
    if (!storedSize && !co_await download(owner, version, size, damaged))
        co_return false;
    co_return co_await publishMetadata(detail, version, size, refresh);
}

Task<bool> DocumentWriter::download(Id owner, DocumentVersion version, qint64 size, bool replacesDamaged)
{
    // A PDF of 10485760 bytes asks for 10813440, which adds the 327680 that its metadata and
    // backup may need, so the PDF is not stored only to leave no room for them.
    co_await requireSpace(size + metadataRoom);
    if (!m_isCurrent())
        co_return false;
    // Staging lies inside the document folder, which keeps the final step a rename rather than a
    // copy between disks.
    const TempFolder staging(m_folder->path(), u".download-"_s);
    const QString staged = staging.file(u"original.pdf"_s);
    co_await m_api.documents().technicalDocumentBytes(owner, version.id, staged, size);
    if (!m_isCurrent())
        co_return false;
    co_await requireIntactPdf(staged, version.sha256, size);
    // The disk may have filled meanwhile. The PDF itself has taken its room by now.
    co_await requireSpace(metadataRoom);
    if (!mayCommit())
        co_return false;

    // Looked up again, since the download may have taken long. A file that appeared where none was
    // before is not overwritten; only one already found damaged may be.
    const QString target = m_folder->pdfPath(version);
    const PathType found = pathType(target);
    if (found != PathType::Missing && !(replacesDamaged && found == PathType::File))
        throw Error::state(u"Offlinefilen har ändrats"_s);
    // The checked copy is renamed over the damaged one in one step, so the old file stays until the new one is there.
    co_await inBackground([&] { replaceFile(staged, target); });
    // Comes after the rename, because only then is the file at the target the one that was checked
    // in staging.
    m_pdfs.trust(target);
    co_return true;
}

Task<bool> DocumentWriter::publishMetadata(TechnicalDocument detail, DocumentVersion version, qint64 size, bool refresh)
{
    const TechnicalDocument snapshot = detail.snapshot(version, size);
    co_await requireSpace(metadataRoom);
    if (!mayCommit())
        co_return false;
    const auto stored = storedMetadata(m_folder->pathOf(version, Sidecar::metadata), version, size);
    // Without refresh any valid stored metadata is enough; with it, an equal record is left alone,
    // so the backup is not replaced by a copy of the current content.
    if (stored && (!refresh || stored == snapshot))
        co_return true;
    // The backup's place matters only when there is stored metadata to put there.
    if (stored && !isFileOrMissing(m_folder->backupPathOf(version, Sidecar::metadata)))
        throw Error::state(u"Ogiltig reservkopia"_s);
    co_return co_await replace(version,
        {.sidecar = Sidecar::metadata,
            .stagingPrefix = u".metadata-"_s,
            .content = snapshot.json().toUtf8(),
            .previous = bytesOf(stored)});
}

Task<bool> DocumentWriter::savePageText(DocumentVersion version, bool refresh)
{
    const Id owner = documentOwner(m_settings, version);
    requireOwnServer();
    if (!m_isCurrent())
        co_return false;
    const Turn turn = takeTurn();
    if (!co_await storedPdfSize(version))
        throw Error::state(u"Verifierad lokal PDF krävs"_s);

    // The server answers while the stored text is being read.
    Task<Json> announced =
        refresh ? m_api.documents().technicalDocumentPageTextVersion(owner, version.id, version.sha256) : ready(Json());
    const QString path = m_folder->pathOf(version, Sidecar::pageText);
    const QString backup = m_folder->backupPathOf(version, Sidecar::pageText);
    // The stored text and the usable one are kept apart: the backup can stand in for a missing
    // file, but only text read from the main file becomes the next backup.
    const auto stored = co_await inBackground([&] { return DocumentFolder::readPageText(path, version); });
    const auto usable =
        stored ? stored : co_await inBackground([&] { return DocumentFolder::readPageText(backup, version); });
    // mayCommit() gives the right answer for both cases: false when the account has changed, and
    // true for usable text as long as the folder is unchanged.
    if (!m_isCurrent() || (usable && !refresh))
        co_return mayCommit();
    // A main file that cannot be read, with no usable backup either, stops here instead of being
    // overwritten. A missing file goes on to the download.
    if (!usable && pathType(path) != PathType::Missing)
        throw Error::state(u"Ogiltig lokal sidtext"_s);

    if (refresh) {
        // The version is compared before the full text is fetched, so unchanged text costs only
        // the small request.
        const QString onServer = PageText::announcedTextVersion(co_await announced, version);
        if (!m_isCurrent() || (usable && usable->textVersion() == onServer))
            co_return mayCommit();
    }

    const Json answer = co_await m_api.documents().technicalDocumentPageText(owner, version.id, version.sha256);
    Replacement change{.sidecar = Sidecar::pageText,
        .stagingPrefix = u".pages-"_s,
        .stagedName = u"pages.json"_s,
        .backupFailure = Error::state(u"Säkerhetskopia kunde inte verifieras"_s)};
    // Validation and encoding run off the calling thread. The lambda fills locals by reference,
    // which holds because the coroutine waits for it here.
    co_await inBackground([&] {
        const PageText text = PageText::validate(answer, version);
        if (!text.textVersion())
            throw Error::format(u"Sidtextversion saknas"_s);
        change.content = text.json().toUtf8();
        change.previous = bytesOf(stored);
    });
    if (!m_isCurrent())
        co_return false;
    if (change.content.size() > PageText::maxBytes)
        throw Error::state(u"Sidtext överskrider storleksgränsen"_s);
    co_await requireSpace(change.content.size() + change.previous.size());
    // The PDF is checked once more after the waits, so that page text is not stored beside a PDF
    // that has since gone or changed.
    co_return co_await storedPdfSize(version) && co_await replace(version, change);
}

Task<bool> DocumentWriter::saveRevisions(DocumentVersion version)
{
    const Id owner = documentOwner(m_settings, version);
    requireOwnServer(u"Fel server"_s);
    // Asked before takeTurn(), which would throw when another write is running; here that is an
    // ordinary false.
    if (writing || !m_isCurrent())
        co_return false;
    const Turn turn = takeTurn();
    if (!co_await storedPdfSize(version))
        throw Error::state(u"Lokal PDF krävs"_s);

    const auto group =
        RevisionGroup::snapshot(co_await m_api.documents().technicalRevisions(owner, version.id), version);
    if (!mayCommit())
        co_return false;
    const QString path = m_folder->pathOf(version, Sidecar::revisions);
    const Replacement change{.sidecar = Sidecar::revisions,
        .stagingPrefix = u".revisions-"_s,
        .content = group.json().toUtf8(),
        .previous = bytesOf(DocumentFolder::readRevisions(path, version)),
        .backupFailure = Error::state(u"Reservkopia ogiltig"_s)};
    // Identical lists are not written. Otherwise the backup would become a second copy of the
    // current list and the older one would be lost.
    if (change.content == change.previous)
        co_return true;
    co_await requireSpace(change.content.size() + change.previous.size());
    if (!isFileOrMissing(path) || !isFileOrMissing(m_folder->backupPathOf(version, Sidecar::revisions)))
        throw Error::state(u"Ogiltig revisionsfil"_s);
    co_return co_await replace(version, change);
}

Task<bool> DocumentWriter::replace(DocumentVersion version, Replacement change)
{
    const TempFolder staging(m_folder->path(), change.stagingPrefix);
    const QString staged = staging.file(change.stagedName);
    const QString stagedBackup = staging.file(u"previous.json"_s);
    const bool keepsBackup = !change.previous.isEmpty();
    co_await inBackground([&] {
        writeVerified(staged, change.content, change.sidecar.maxBytes, writeVerificationError());
        if (keepsBackup)
            writeVerified(stagedBackup, change.previous, change.sidecar.maxBytes, change.backupFailure);
    });
    // Up to here only the staging folder has been written to, so giving up changes no stored file.
    if (!mayCommit())
        co_return false;
    co_await inBackground([&] {
        // The backup goes first: a crash between the two then leaves the old content in both places.
        if (keepsBackup)
            movePath(stagedBackup, m_folder->backupPathOf(version, change.sidecar));
        movePath(staged, m_folder->pathOf(version, change.sidecar));
    });
    // The new files are already in place; false only tells that the account changed during the
    // move.
    co_return m_isCurrent();
}

void DocumentWriter::requireOwnServer(const QString& message) const
{
    if (bareAddress(m_api.baseUrl()) != bareAddress(m_settings.serverUrl))
        throw Error::state(message);
}

DocumentWriter::Turn DocumentWriter::takeTurn()
{
    if (writing)
        throw Error::state(u"En dokumenthämtning pågår redan"_s);
    // The holds are taken before the folder is looked at, so that the library cannot be moved
    // between the look and the write.
    Turn turn{writing.hold(), OfflineLibraryStorage::beginDocumentOperation()};
    // The folder is fixed by the constructor or by the first write; later writes of the same
    // object must find it unchanged.
    if (m_folder)
        m_folder->requireUnchanged();
    else
        m_folder.emplace(m_settings);
    return turn;
}

// Needs the folder that takeTurn() has set.
bool DocumentWriter::mayCommit() const
{
    return m_isCurrent() && m_folder->isUnchanged();
}

Task<> DocumentWriter::requireSpace(qint64 bytes) const
{
    qint64 reserve = 0;
    try {
        reserve = qint64(DocumentSyncPreferences::loadReserveMiB(m_settings)) * 1024 * 1024;
    } catch (const Error&) {
        // A reserve that cannot be read is reported as a lack of space, not ignored, since without
        // it no limit could be kept.
        throw DocumentDiskSpaceException();
    }
    const std::optional<qint64> free = co_await OfflineLibraryStorage::documentFreeBytes(m_folder->path());
    // Exactly enough passes: with a reserve of 512 MiB, 536870912 bytes, a request for 327680
    // needs 537198592 free. The folder is checked too, because the figure was measured at its
    // path.
    if (!free || *free < bytes + reserve || !m_folder->isUnchanged())
        throw DocumentDiskSpaceException();
}

// An invalid version is passed over silently here; the check is only a head start for the save
// that follows.
void DocumentWriter::prepare(const DocumentVersion& version)
{
    if (version.isValid())
        m_pdfs.prepare(m_folder->pdfPath(version), version.sha256);
}

Task<std::optional<qint64>> DocumentWriter::storedPdfSize(const DocumentVersion& version)
{
    return m_pdfs.verifiedSize(m_folder->pdfPath(version), version.sha256);
}

} // namespace dizur
