/*
 * Stores kit archives in a folder chosen by the account settings, with the digest of the content
 * as both file name and kit id, so that damage shows when a file is hashed again. An import
 * verifies the bytes before it writes them, and a listing verifies the stored files once more.
 * Attachments are read out of the archive on request, and the build progress lies beside it as
 * JSON. Work on archives runs in background tasks, while progress is read and written directly on
 * the caller's thread.
 */
#include "services/kits/building_projects_store.h"

#include "core/files.h"
#include "core/lists.h"
#include "core/sha256.h"
#include "core/text.h"
#include "core/zip.h"
#include "models/kits/kit_archive.h"
#include "platform/folders.h"

namespace dizur {
namespace {

constexpr QStringView kitExtension = u".tryvobygg";

QString modeName(StorageMode mode)
{
    return mode == StorageMode::Server ? u"server"_s : mode == StorageMode::Local ? u"local"_s : u"unconfigured"_s;
}

/// Not accountScope(): kits exist in local mode too, and the stored folders have these names.
QString scopeOf(const AppSettings& settings)
{
    // A change in these parts or their order gives another digest and so another folder, where the
    // kits already stored would not be found. A missing user id counts as 0 and a missing profile
    // as empty text: server mode with user 7 and no profile hashes "server|address|7|".
    const QStringList parts{modeName(settings.mode), trim(settings.serverUrl).toLower(),
        intText(settings.userId.value_or(0)), settings.localProfileId.value_or(QString())};
    return sha256(parts.join(u'|').toUtf8());
}

std::optional<BuildingKit> storedKit(const FolderEntry& entry)
{
    // Tested before the file is read, so that an oversized one is not loaded. It is then listed as
    // damaged.
    if (entry.size > maxKitArchiveSize)
        return std::nullopt;
    try {
        const QByteArray bytes = readFile(entry.path);
        // The digest is compared first, and only a file that still matches its name is parsed. A
        // mismatch and a failed verification both end in the empty result.
        if (const QString id = sha256(bytes); id == baseNameWithoutExtension(entry.name))
            return BuildingKit{id, entry.path, verifyKitArchive(bytes)};
    } catch (const Error& error) {
        qDebug() << "A stored kit is left out:" << entry.name << error.message();
    }
    return std::nullopt;
}

StoredKits storedKits(const QString& root)
{
    StoredKits stored;
    for (const FolderEntry& entry : listFolder(createFolder(root))) {
        const QString id = baseNameWithoutExtension(entry.name);
        // Progress files and the viewer's folder lie in the same root. They are passed over here,
        // not reported as damaged.
        if (entry.type != PathType::File || extension(entry.name) != kitExtension || !isSha256(id))
            continue;
        if (const auto kit = storedKit(entry))
            stored.kits.append(*kit);
        else
            stored.damaged.append(id);
    }
    sortBy(stored.kits, [](const BuildingKit& kit) { return kit.title().toLower(); });
    return stored;
}

BuildingKit store(const QString& root, const QByteArray& bytes)
{
    // Throws before anything is written. The same bytes give the same id and file, so a second
    // import of an intact kit writes nothing.
    const Json manifest = verifyKitArchive(bytes);
    const QString id = sha256(bytes);
    const QString file = joinPath(root, id + kitExtension.toString());
    // A damaged copy is named, not listed, and importing or downloading the kit again replaces it.
    if (!fileExists(file) || sha256OfFile(file) != id)
        writeFileSafely(file, bytes, {.mismatchMessage = u"Lokal import gick inte att verifiera."_s});
    return {id, file, manifest};
}

QByteArray readChosenArchive(const QString& path)
{
    // Capital letters are accepted in the chosen file's extension. The stored file gets the
    // lower-case form, which the listing compares exactly.
    if (extension(path).toLower() != kitExtension)
        throw Error::format(u"Välj ett .tryvobygg-arkiv."_s);
    if (fileSize(path) > maxKitArchiveSize)
        throw Error::format(u"Arkivet är för stort."_s);
    return readFile(path);
}

/// The file may have changed since it was verified, so the limits are kept here too.
std::optional<QByteArray> attachment(const ZipReader& zip, const QString& path)
{
    // An unsafe path is treated like one that the archive lacks: both leave the entry null.
    const ZipEntry* entry = isSafeAssetPath(path) ? zip.find(path) : nullptr;
    if (!entry || entry->size > maxKitEntrySize)
        return std::nullopt;
    try {
        // Only a size error becomes an empty result. Other failures go on to the caller.
        return zip.read(*entry, ZipReader::Crc::Ignore);
    } catch (const ZipSizeError&) {
        return std::nullopt;
    }
}

} // namespace

BuildingProjectsStore::BuildingProjectsStore(const AppSettings& settings)
    : m_root(joinPath(applicationSupportPath(u"dizur_byggprojekt_v1"_s), scopeOf(settings)))
{
}

Task<QList<BuildingKit>> BuildingProjectsStore::list() const
{
    co_return (co_await listWithDamage()).kits;
}

Task<StoredKits> BuildingProjectsStore::listWithDamage() const
{
    // The task captures a copy of the root and not this, which is why the store may be gone before
    // the task ends.
    return inBackground([root = m_root] { return storedKits(root); });
}

Task<BuildingKit> BuildingProjectsStore::importFile(const QString& path) const
{
    return inBackground([root = m_root, path] { return store(root, readChosenArchive(path)); });
}

Task<BuildingKit> BuildingProjectsStore::importBytes(const QByteArray& bytes) const
{
    return inBackground([root = m_root, bytes] { return store(root, bytes); });
}

Task<QHash<QString, QByteArray>> BuildingProjectsStore::attachments(
    const BuildingKit& kit, const QStringList& paths) const
{
    return inBackground([file = kit.file, paths] {
        // The archive is opened once for all the paths. A path that is missing or too large has no
        // key in the result, so look for the key before using the content.
        const ZipReader zip = ZipReader::fromFile(file);
        QHash<QString, QByteArray> contents;
        for (const QString& path : paths) {
            if (const auto bytes = attachment(zip, path))
                contents.insert(path, *bytes);
        }
        return contents;
    });
}

Task<QString> BuildingProjectsStore::extractForViewer(const BuildingKit& kit, const QString& path) const
{
    return inBackground([root = m_root, kit, path] {
        if (!kit.hasAttachment(path) || !isSafeAssetPath(path))
            throw Error::format(u"Bilagan finns inte i det kontrollerade arkivet."_s);
        const auto bytes = attachment(ZipReader::fromFile(kit.file), path);
        if (!bytes)
            throw Error::format(u"Ritningen saknas."_s);
        // The kit's id is part of the path, so that attachments with equal viewer names in two
        // kits do not collide.
        const QString copy = joinPath(root, u"visning"_s, kit.id, kit.viewerName(path));
        writeFile(copy, *bytes);
        return copy;
    });
}

KitProgress BuildingProjectsStore::readProgress(const BuildingKit& kit) const
{
    try {
        const QString file = progressFile(kit);
        // A missing file means no progress yet, but one that does not parse throws. Taken for
        // empty, it would be replaced at the next save and the user's progress lost.
        return KitProgress(fileExists(file) ? Json::parse(readFile(file)) : Json());
    } catch (const Error&) {
        throw Error::format(u"Byggframstegen kan inte läsas. De har inte skrivits över."_s);
    }
}

void BuildingProjectsStore::writeProgress(const BuildingKit& kit, const KitProgress& progress) const
{
    // The check has no result to return: it reads the written file back and reports a bad one by
    // throwing.
    const auto mustParse = [](const QString& written) { Json::parse(readFile(written)); };
    writeFileSafely(progressFile(kit), progress.json().toUtf8(), {.backupSuffix = u".bak"_s, .verify = mustParse});
}

QString BuildingProjectsStore::progressFile(const BuildingKit& kit) const
{
    // Tied to the digest, so progress survives when a damaged archive is replaced by the same kit.
    // An archive with other content has another id and starts without progress.
    return joinPath(m_root, kit.id + u".progress.json"_s);
}

} // namespace dizur
