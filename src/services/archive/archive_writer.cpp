/*
 * Writes an archive as a set of ZIP parts with an index, all of it first under ".part" names in a
 * staging folder. After begin(), addMedia() puts each file loose on the disk and packs a media
 * part when the planner moves on to the next one. finish() closes the last part, writes the
 * metadata part, checks and hashes them all, and only then moves them to the chosen folder. After
 * a failure, discard() uses the list of moved files to take them back.
 */
#include "services/archive/archive_writer.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "core/zip.h"

namespace dizur {
namespace {

constexpr int jsonIndent = 2;
// The error texts in addMedia() and verifiedPart() repeat 10000, 999 and 400 MiB in words, so
// change them together with these limits.
constexpr qsizetype maxAttachments = 10'000;
constexpr int maxMediaParts = 999;
constexpr qint64 maxMetadataBytes = 200 << 20;
constexpr qint64 maxPartBytes = 400 << 20;

// A folder or anything else by that name counts as well, not just a file.
bool isTaken(const QString& path)
{
    return pathType(path) != PathType::Missing;
}

void addMetadata(ZipWriter& zip, const QString& name, const QByteArray& bytes)
{
    if (bytes.size() > maxMetadataBytes)
        throw Error::state(u"Metadatafilen är för stor: "_s + name);
    zip.addBytes(name, bytes);
}

/// Not synced, since the file only waits for its ZIP. Its size shows whether the last of it fitted on the disk.
void writeLoose(const QString& path, const QByteArray& bytes)
{
    FileWriter(path).write(bytes);
    if (fileSize(path) != bytes.size())
        throw Error::fileSystem(u"Filen kunde inte skrivas"_s, path);
}

} // namespace

// The metadata part is written last but named first, so that it leads the list that finish()
// gives. The staging path and this name are made from `m_folder` and `m_identity`, which must stay
// declared before them.
ArchiveWriter::ArchiveWriter(QString folder, ArchiveIdentity identity)
    : m_folder(std::move(folder)),
      m_identity(std::move(identity)),
      m_staging(joinPath(m_folder, m_identity.stagingName())),
      m_partNames{m_identity.metadataName()}
{
}

QString ArchiveWriter::staged(const QString& name) const
{
    return joinPath(m_staging, name + u".part"_s);
}

// Counts from 0 within the open part: the first file is "media_0.part". The archive's own paths
// are not used on the disk.
QString ArchiveWriter::looseFile(qsizetype index) const
{
    return staged(u"media_"_s + intText(index));
}

void ArchiveWriter::begin()
{
    // Looks for the index too, so that a name already used is refused before any work is done.
    if (isTaken(m_staging) || isTaken(joinPath(m_folder, m_identity.indexName())))
        throw Error::state(u"Exportens namn är redan upptaget – ingen befintlig fil får skrivas över."_s);
    createFolder(m_staging);
}

Error ArchiveWriter::tooLarge(const QString& path, qint64 maxBytes, std::optional<qint64> size)
{
    // The limit is told in whole MiB: 26214400 bytes shifted by 20 bits gives 25.
    const QString file = size ? u"%1 (%2 byte)"_s.arg(path, intText(*size)) : path;
    return Error::state(
        u"Enskild fil över gränsen %1 MiB: %2. Ingen data ändrades."_s.arg(intText(maxBytes >> 20), file));
}

ArchivedFile ArchiveWriter::addMedia(const QString& path, const Attachment& file, qint64 maxBytes)
{
    const qint64 size = file.bytes.size();
    if (size == 0)
        throw Error::state(u"Tom bilaga: "_s + path);
    if (size > maxBytes)
        throw tooLarge(path, maxBytes, size);
    if (m_files.size() == maxAttachments)
        throw Error::state(u"Fler än 10000 ZIP-bilagor"_s);

    // The open part is closed before `m_openPart` changes, because closeMediaPart() takes the
    // ZIP's name and manifest from it. For the first file there is nothing to close, and the call
    // returns at once.
    if (const int number = m_planner.accept(size); number != m_openPart) {
        closeMediaPart();
        if (number > maxMediaParts)
            throw Error::state(u"Fler än 999 ZIP-delar stöds inte."_s);
        m_openPart = number;
        m_partNames.append(m_identity.mediaName(number));
    }
    // The index is the count before this file is appended, which is the place where
    // closeMediaPart() will look for it.
    writeLoose(looseFile(m_openFiles.size()), file.bytes);
    const ArchivedFile entry{path, file.sha256, size, m_partNames.last()};
    m_openFiles.append(entry);
    m_files.append(entry);
    m_mediaBytes += size;
    return entry;
}

void ArchiveWriter::closeMediaPart()
{
    // Empties the list at once, so the next part counts its loose files from 0 again.
    const QList<ArchivedFile> files = std::exchange(m_openFiles, {});
    if (files.isEmpty())
        return;
    ZipWriter zip;
    for (qsizetype index = 0; index < files.size(); ++index)
        zip.addFile(files[index].path, looseFile(index), ZipWriter::Method::Store);
    zip.addBytes(u"del_manifest.json"_s, partManifest(m_identity, m_openPart, files).toUtf8(jsonIndent));
    zip.writeTo(staged(m_identity.mediaName(m_openPart)));
    // The loose files may go only when the ZIP is written, and must go before the next part reuses
    // their names.
    for (qsizetype index = 0; index < files.size(); ++index)
        removeFile(looseFile(index));
}

void ArchiveWriter::writeMetadataPart(const ArchiveContents& contents)
{
    // Made first, since the manifest lists this file's hash and size ahead of the media. The
    // manifest does not list itself.
    const Attachment stock(contents.stockDocument(m_identity).toUtf8(jsonIndent));
    const ArchivedFile entry{u"lager.json"_s, stock.sha256, stock.bytes.size(), m_identity.metadataName()};
    const Json manifest = contents.manifest(m_identity, m_partNames, QList{entry} + m_files);
    ZipWriter zip;
    addMetadata(zip, entry.path, stock.bytes);
    addMetadata(zip, u"manifest.json"_s, manifest.toUtf8(jsonIndent));
    zip.writeTo(staged(entry.part));
}

ArchivePart ArchiveWriter::verifiedPart(const QString& name) const
{
    const QString path = staged(name);
    if (!fileExists(path))
        throw Error::state(u"ZIP-del saknas: "_s + name);
    const qint64 size = fileSize(path);
    if (size < 1 || size > maxPartBytes)
        throw Error::state(u"ZIP-delen %1 är tom eller överstiger 400 MiB (%2 byte)."_s.arg(name, intText(size)));
    // The hash is taken from the file on the disk and not from memory, so the index describes what
    // was really written.
    return {name, sha256OfFile(path), size};
}

void ArchiveWriter::moveIntoPlace(const QString& name, const QString& whenTaken)
{
    const QString target = joinPath(m_folder, name);
    if (isTaken(target))
        throw Error::state(whenTaken);
    movePath(staged(name), target);
    // Noted only after the move has succeeded, so discard() never removes a file that was there
    // before. The newest comes first, and they are taken back in reverse order.
    m_moved.prepend(target);
}

QList<ArchivePart> ArchiveWriter::finish(const ArchiveContents& contents)
{
    closeMediaPart();
    writeMetadataPart(contents);
    // All parts are checked before the first one moves, so a bad part leaves the chosen folder
    // without any of them. The index needs the hashes from here.
    const QList<ArchivePart> parts = mapped(m_partNames, [this](const QString& name) { return verifiedPart(name); });
    writeFile(staged(m_identity.indexName()), contents.index(m_identity, parts, m_mediaBytes).toUtf8(jsonIndent));

    // The index comes last, so a folder that has it has the whole archive.
    for (const ArchivePart& part : parts)
        moveIntoPlace(part.filename, u"Exportfil finns redan: "_s + part.filename);
    moveIntoPlace(m_identity.indexName(), u"Exportindex finns redan."_s);
    tryRemove(m_staging); // an empty folder that will not go is no reason to give up a finished archive
    return parts;
}

QStringList ArchiveWriter::discard() noexcept
{
    // One file that will not go is no reason to leave the others.
    QStringList left;
    // Both kinds of removal pass through the same catch, which notes the message and lets the next
    // one run.
    const auto remove = [&left](void (*removal)(const QString&), const QString& path) {
        try {
            removal(path);
        } catch (const Error& error) {
            left.append(error.message());
        }
    };
    for (const QString& path : std::as_const(m_moved))
        remove(removeFile, path);
    remove(removeFolder, m_staging);
    return left;
}

} // namespace dizur
