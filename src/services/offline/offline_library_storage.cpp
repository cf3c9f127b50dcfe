/*
 * Decides which folder holds the offline library, hands out account folders below it, and moves it
 * by copying. The root is looked up again at each request, so a move takes effect once storeRoot()
 * has run. A move copies into a staging folder, compares each file, renames the folder into place
 * and then stores the new root. Two shared flags keep moves and document operations apart: neither
 * may begin while the other is held.
 */
#include "services/offline/offline_library_storage.h"

#include "core/files.h"
#include "core/sha256.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/disk_space.h"
#include "platform/folders.h"
#include "platform/preferences.h"
#include "services/account/app_settings.h"

#include <QDir>
#include <QScopeGuard>

namespace dizur {
namespace {

const QString rootKey = u"dizur_offline_media_root_v1"_s;
const QString libraryName = u"Dizur_Offlinebibliotek"_s;
const QString accountsName = u"accounts"_s;
// Room that must be left over after a move: 32 << 20 is 33,554,432 bytes. A library of 100 MiB
// therefore needs 132 MiB free.
constexpr qint64 spareBytes = 32 << 20;

BusyFlag moving;
BusyFlag activeDocumentOperations;

// Case is ignored, so a chosen folder that differs from the default one only in case counts as the
// default.
bool equalPaths(const QString& left, const QString& right)
{
    return isSamePath(left.toLower(), right.toLower());
}

bool isWithin(const QString& folder, const QString& path)
{
    return isInside(folder.toLower(), path.toLower());
}

bool isDefaultRoot(const QString& root)
{
    return equalPaths(root, OfflineLibraryStorage::defaultRoot());
}

/// The default place is made on demand. A chosen one that is missing is on a disconnected disk.
bool isAvailable(const QString& root)
{
    return folderExists(root) || (isDefaultRoot(root) && folderExists(parentPath(root)));
}

OfflineLibraryStatus readStatus(const QString& root)
{
    OfflineLibraryStatus status{.rootPath = root, .isDefault = isDefaultRoot(root), .diskAvailable = isAvailable(root)};
    for (const FolderEntry& entry : listFolderTree(root)) {
        status.fileCount += entry.type == PathType::File ? 1 : 0;
        status.totalBytes += entry.size;
    }
    // Without the disk freeBytes stays empty, which a reader can tell apart from a full disk with
    // 0 bytes left.
    if (status.diskAvailable)
        status.freeBytes = DiskSpace::get().freeBytes(root);
    return status;
}

void checkTarget(const QString& oldRoot, const QString& target)
{
    // Nesting is refused both ways: a target inside the old library would make the copy part of
    // its own source.
    if (isWithin(oldRoot, target) || isWithin(target, oldRoot))
        throw Error::state(u"Välj inte en mapp inuti det gamla offlinebiblioteket."_s);
    if (!folderExists(parentPath(target)))
        throw Error::fileSystem(u"Den valda disken eller mappen saknas."_s, target);
    if (pathType(parentPath(target)) != PathType::Folder)
        throw Error::state(u"Den valda lagringsplatsen är inte en vanlig mapp."_s);
    // The finished copy is renamed to this path, so nothing may stand there yet. As a move leaves
    // the old folder behind, restoreDefault() is refused for as long as a folder remains at the
    // default place.
    if (pathType(target) != PathType::Missing)
        throw Error::fileSystem(u"Målmappen finns redan. Välj en annan mapp för att undvika överskrivning."_s, target);
}

void checkContent(const QString& oldRoot, const QString& target)
{
    if (!isAvailable(oldRoot))
        throw Error::fileSystem(u"Det gamla offlinebibliotekets disk saknas. Flytten avbröts."_s, oldRoot);
    qint64 total = 0;
    for (const FolderEntry& entry : listFolderTree(oldRoot)) {
        // copyVerified() handles only folders and files and would pass over a link without a word,
        // so a link stops the move before anything is copied.
        if (entry.type == PathType::Link)
            throw Error::state(u"Symboliska länkar i offlinebiblioteket måste hanteras manuellt."_s);
        total += entry.size;
    }
    // Unknown free space counts as 0 and so refuses the move.
    if (DiskSpace::get().freeBytes(target).value_or(0) < total + spareBytes)
        throw Error::state(u"Ledigt diskutrymme är okänt eller otillräckligt för en säker kopiering."_s);
}

void copyVerified(const QString& source, const QString& destination, OfflineMoveResult& result)
{
    for (const FolderEntry& entry : listFolder(source)) {
        const QString copy = joinPath(destination, entry.name);
        if (entry.type == PathType::Folder) {
            // The folder is made before its content is visited, so empty folders are carried over
            // too.
            copyVerified(entry.path, createFolder(copy), result);
        } else if (entry.type == PathType::File) {
            copyFile(entry.path, copy);
            const qint64 size = fileSize(copy);
            // Sizes are compared first, which spares hashing two files that already differ. A
            // throw here passes through all levels of the recursion up to copyLibrary(), whose
            // guard removes the staging folder.
            if (size != fileSize(entry.path) || sha256OfFile(copy) != sha256OfFile(entry.path))
                throw Error::fileSystem(u"Verifieringen misslyckades. Originalet är kvar."_s, entry.path);
            ++result.copiedFiles;
            result.copiedBytes += size;
        }
    }
}

/// The copy gets its name only once it is complete, so a folder of that name is never half a library.
OfflineMoveResult copyLibrary(const QString& oldRoot, const QString& target)
{
    checkTarget(oldRoot, target);
    checkContent(oldRoot, target);
    OfflineMoveResult result;
    if (folderExists(oldRoot))
        result.note =
            u"Den tidigare kopian finns kvar på %1. Rensa den först efter manuell verifiering."_s.arg(oldRoot);

    // Staging lies beside the target, under the same parent, so the last step is a rename there
    // and not another copy. The time in the name keeps it apart from what an earlier attempt may
    // have left.
    const QString staging = createFolder(
        joinPath(parentPath(target), u'.' + libraryName + u".flytt-"_s + intText(nowUtc().microseconds())));
    // Runs on failure as well as success. After movePath() the staging name no longer exists, so
    // the finished library is not touched.
    const auto cleanUp = qScopeGuard([&] { tryRemove(staging); });
    copyVerified(oldRoot, staging, result);
    createFolder(joinPath(staging, accountsName));
    movePath(staging, target);
    return result;
}

void storeRoot(const QString& root)
{
    // The default is stored as a null value and not as a path, so currentRoot() works it out anew
    // at each call.
    const bool isDefault = isDefaultRoot(root);
    Preferences::get().set(rootKey, isDefault ? Json() : Json(root),
        isDefault ? u"Kunde inte spara standardlagringsplatsen."_s : u"Kunde inte spara den nya lagringsplatsen."_s);
}

} // namespace

QString OfflineLibraryStorage::defaultRoot()
{
    // Creates the parent but not the library folder itself. isAvailable() counts on that parent to
    // accept a default library that has not been made yet.
    return normalizePath(joinPath(createFolder(Folders::get().applicationSupport()), libraryName));
}

QString OfflineLibraryStorage::currentRoot()
{
    const QString chosen = Preferences::get().getString(rootKey).value_or(QString());
    return chosen.isEmpty() ? defaultRoot() : normalizePath(chosen);
}

QString OfflineLibraryStorage::mediaDirectoryFor(const AppSettings& settings, const QString& area)
{
    // The area becomes a folder name in the path, so only these three are let through.
    if (area != u"projects" && area != u"inventory" && area != u"documents")
        throw Error::argument(u"Okänd offlinesektion: "_s + area);
    const QString root = currentRoot();
    if (!folderExists(parentPath(root)))
        throw Error::fileSystem(u"Lagringsdisken är inte tillgänglig. Inga filer har skrivits."_s, root);
    // Must come before createFolder(), which would otherwise put a new, empty library where the
    // chosen one is missing.
    if (!isAvailable(root))
        throw Error::fileSystem(u"Den valda offlinemappen saknas. Återanslut disken eller välj en ny plats."_s, root);
    return createFolder(joinPath(root, accountsName, settings.accountScope(), area));
}

Task<OfflineLibraryStatus> OfflineLibraryStorage::status()
{
    return inBackground([] { return readStatus(currentRoot()); });
}

Task<std::optional<qint64>> OfflineLibraryStorage::documentFreeBytes(QString path)
{
    try {
        const QString root = currentRoot();
        if (moving || !folderExists(path) || !isWithin(root, path))
            co_return std::nullopt;
        const std::optional<qint64> free = co_await inBackground([&] { return DiskSpace::get().freeBytes(path); });
        // The root, the folder and the flag may have changed while the background call ran. A
        // figure that may belong to the former place is dropped.
        const bool unchanged = !moving && equalPaths(root, currentRoot()) && folderExists(path);
        co_return unchanged ? free : std::nullopt;
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

BusyFlag::Hold OfflineLibraryStorage::beginDocumentOperation()
{
    // No suspension point lies between this check and taking the hold; moveTo() keeps to the same
    // pattern.
    if (moving)
        throw Error::state(u"Offlinebiblioteket flyttas. Försök igen efter flytten."_s);
    return activeDocumentOperations.hold();
}

bool OfflineLibraryStorage::moveInProgress()
{
    return bool(moving);
}

Task<OfflineMoveResult> OfflineLibraryStorage::moveToFolder(QString folder)
{
    folder = normalizePath(trim(folder));
    if (!QDir::isAbsolutePath(folder))
        throw Error::format(u"Välj en fullständig sökväg."_s);
    // The library gets its own subfolder: D:/Media becomes D:/Media/Dizur_Offlinebibliotek, so the
    // chosen folder may already hold other things.
    co_return co_await moveTo(joinPath(folder, libraryName));
}

Task<OfflineMoveResult> OfflineLibraryStorage::restoreDefault()
{
    co_return co_await moveTo(defaultRoot());
}

Task<OfflineMoveResult> OfflineLibraryStorage::moveTo(QString target)
{
    if (moving)
        throw Error::state(u"En flytt av offlinebiblioteket pågår redan."_s);
    if (activeDocumentOperations)
        throw Error::state(u"Dokumenthämtning pågår. Avbryt eller slutför den före flytt."_s);
    // Lives in the coroutine's frame, so the flag stays set across both background steps and is
    // dropped on return or throw.
    const auto hold = moving.hold();

    const QString oldRoot = currentRoot();
    // Comes before checkTarget(), which would reject the current place as nested or existing. The
    // result then reports 0 files and no note.
    if (equalPaths(oldRoot, target))
        co_return {};
    const OfflineMoveResult result = co_await inBackground([&] { return copyLibrary(oldRoot, target); });
    // Reached only after a complete copy. If copyLibrary() throws, the setting still names the old
    // root.
    co_await inBackground([&] { storeRoot(target); });
    co_return result;
}

} // namespace dizur
