/*
 * Turns a document version into file names in the library's documents folder, and reads the JSON
 * files there back. Each sidecar has a main and a backup name, and a reader goes on to the backup
 * when the main file yields nothing. The path is resolved once, at construction, so longer work
 * has to call requireUnchanged to learn that the library has moved.
 */
#include "services/documents/document_folder.h"

#include "core/files.h"
#include "core/text.h"
#include "services/offline/offline_library_storage.h"

namespace dizur {

const Sidecar Sidecar::metadata{u".json"_s, u".json.previous"_s, 160 * 1024};
const Sidecar Sidecar::pageText{u".pages.json"_s, u".pages.previous.json"_s, PageText::maxBytes};
const Sidecar Sidecar::revisions{u".revisions.json"_s, u".revisions.json.previous"_s, RevisionGroup::maxSnapshotBytes};

namespace {

QString resolveFolder(const AppSettings& settings)
{
    return OfflineLibraryStorage::mediaDirectoryFor(settings, u"documents"_s);
}

// Every Error, from reading, parsing or validation, becomes nothing, which is what lets callers
// try the backup. The size is checked before the file is read, so an oversized one is never
// loaded.
template <class T>
std::optional<T> readSidecar(const QString& path, const Sidecar& sidecar, const DocumentVersion& version,
    T (*validate)(const Json&, const DocumentVersion&))
{
    try {
        if (pathType(path) != PathType::File || fileSize(path) > sidecar.maxBytes)
            return std::nullopt;
        return validate(Json::parse(readFile(path)), version);
    } catch (const Error&) {
        return std::nullopt;
    }
}

TechnicalDocument validateMetadata(const Json& json, const DocumentVersion& version)
{
    const TechnicalDocument stored(json);
    return stored.snapshot(version, stored.confirmedSize(version));
}

// The order of the tests matters, since the endings overlap. "7-ab.pages.previous.json" also ends
// with ".json" but is a backup, and "7-ab.pages.json" has to be taken as text before the plain
// ".json" test. Revision files have no test of their own and count as metadata.
qint64& classOf(DocumentStorageReport& report, const QString& name)
{
    if (name.endsWith(u".previous") || name.endsWith(u".previous.json"))
        return report.backup;
    if (name.endsWith(u".pdf"))
        return report.pdf;
    if (name.endsWith(Sidecar::pageText.suffix))
        return report.text;
    return name.endsWith(u".json") ? report.metadata : report.other;
}

} // namespace

DocumentFolder::DocumentFolder(AppSettings settings)
    : m_settings(std::move(settings)), m_path(resolveFolder(m_settings))
{
}

// Resolves the folder anew, so it can throw as the constructor does when the disk is missing.
bool DocumentFolder::isUnchanged() const
{
    return resolveFolder(m_settings) == m_path;
}

void DocumentFolder::requireUnchanged() const
{
    if (!isUnchanged())
        throw Error::state(u"Lagringsplatsen har ändrats"_s);
}

QString DocumentFolder::pdfPath(const DocumentVersion& version) const
{
    return file(version, u".pdf"_s);
}

QString DocumentFolder::pathOf(const DocumentVersion& version, const Sidecar& sidecar) const
{
    return file(version, sidecar.suffix);
}

QString DocumentFolder::backupPathOf(const DocumentVersion& version, const Sidecar& sidecar) const
{
    return file(version, sidecar.backupSuffix);
}

// Id 7 with digest ab12… gives "7-ab12….pdf". With the digest in the name, a new version of a
// document gets files of its own and leaves the old ones alone.
QString DocumentFolder::file(const DocumentVersion& version, const QString& suffix) const
{
    return joinPath(m_path, intText(version.id) + u'-' + version.sha256 + suffix);
}

QList<DocumentVersion> DocumentFolder::versions() const
{
    // Matches the metadata names that file() builds, main or backup. A PDF or page text without
    // metadata does not make a version.
    static const QRegularExpression metadataName = pattern(uR"(^([1-9][0-9]*)-([a-f0-9]{64})\.json(?:\.previous)?$)");
    // A version with both a main file and a backup is found twice but listed once, and the set
    // gives the sorted order.
    std::set<DocumentVersion> found;
    for (const FolderEntry& entry : listFolder(m_path)) {
        const QRegularExpressionMatch match = metadataName.match(entry.name);
        if (const std::optional<Id> id = parseInteger(match.captured(1)); id && entry.type == PathType::File)
            found.insert({*id, match.captured(2)});
    }
    return {found.begin(), found.end()};
}

std::optional<TechnicalDocument> DocumentFolder::metadata(
    const DocumentVersion& version, std::optional<qint64> pdfSize) const
{
    for (const QString& path : {pathOf(version, Sidecar::metadata), backupPathOf(version, Sidecar::metadata)}) {
        const auto snapshot = readSidecar(path, Sidecar::metadata, version, validateMetadata);
        // A readable main file with the wrong size is passed over too. For a PDF of 5000 bytes, a
        // main file that says 6000 gives way to a backup that says 5000.
        if (snapshot && snapshot->sizeBytes() == pdfSize)
            return snapshot;
    }
    return std::nullopt;
}

std::optional<PageText> DocumentFolder::pageText(const DocumentVersion& version) const
{
    const std::optional<PageText> stored = readPageText(pathOf(version, Sidecar::pageText), version);
    return stored ? stored : readPageText(backupPathOf(version, Sidecar::pageText), version);
}

std::optional<RevisionGroup> DocumentFolder::revisions(const DocumentVersion& version) const
{
    const std::optional<RevisionGroup> stored = readRevisions(pathOf(version, Sidecar::revisions), version);
    return stored ? stored : readRevisions(backupPathOf(version, Sidecar::revisions), version);
}

std::optional<PageText> DocumentFolder::readPageText(const QString& path, const DocumentVersion& version)
{
    return readSidecar(path, Sidecar::pageText, version, PageText::validate);
}

std::optional<RevisionGroup> DocumentFolder::readRevisions(const QString& path, const DocumentVersion& version)
{
    return readSidecar(path, Sidecar::revisions, version, RevisionGroup::snapshot);
}

DocumentStorageReport DocumentFolder::measure() const
{
    DocumentStorageReport report;
    for (const FolderEntry& entry : listFolderTree(m_path)) {
        // Whatever lies in a subfolder counts as other, even if its name ends with ".pdf".
        const bool isInSubfolder = entry.path != joinPath(m_path, entry.name);
        (isInSubfolder ? report.other : classOf(report, entry.name)) += entry.size;
    }
    return report;
}

Id documentOwner(const AppSettings& settings, const std::optional<DocumentVersion>& version)
{
    // An empty userId compares as less than 1, so a missing id is refused here and the dereference
    // below has a value.
    if (!settings.isServer() || settings.userId < 1 || (version && !version->isValid()))
        throw Error::argument(u"Ogiltig dokument- eller kontoidentitet"_s);
    return *settings.userId;
}

} // namespace dizur
