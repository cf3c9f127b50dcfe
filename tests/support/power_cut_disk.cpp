/*
 * Plays a power cut on a folder with two maps: the identity each path had when its name last
 * reached the disk, and the bytes each identity had when its content did. Syncs of files and
 * folders update them through PowerCutDisk's methods; SQLite's syncs and deletions come through
 * the vfs functions, which let the default file system do the work and then tell activeDisk. cut()
 * joins the maps, from name to identity to bytes, and writes the result in place of the folder's
 * files. One recursive mutex guards both maps, as databaseSynced() calls fileSynced() while
 * holding it.
 */
#include "support/power_cut_disk.h"

#include "core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

#include <new>

namespace dizur {
namespace {

/// The file's identity, which a rename or a second name keeps. 0 for a missing file.
qint64 identityOf(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return 0;
#else
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_ino) : 0;
#endif
}

/// One spelling for each file, as the database library and Qt may spell a folder differently.
QString canonical(const QString& path)
{
    // Only the folder is resolved: canonicalFilePath() is empty for a missing file, yet a deleted
    // database must still be found by its name.
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.path()) : folder) + u'/' + info.fileName();
}

/// Past the file system, since the steps that it announces would be seen by a test that watches them.
QByteArray readDirectly(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeDirectly(const QString& path, const QByteArray& bytes)
{
    // A kept file's folder may have been removed since its last sync, so it is made again.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("A power cut could not be played: %s", qUtf8Printable(file.errorString()));
}

// SQLite calls plain functions, which find the disk through this. The constructor asserts that it
// is null, so one disk lives at a time.
PowerCutDisk* activeDisk = nullptr;

// The database library's side: a file system that passes everything to the default one and tells the disk of each
// sync and deletion.

struct WatchedFile {
    // Must come first: SQLite's pointer to it is cast to the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
    char* path; // null for a temporary file without a name
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<WatchedFile*>(file)->real;
}

int vfsClose(sqlite3_file* file)
{
    auto* watched = reinterpret_cast<WatchedFile*>(file);
    const int result = watched->real->pMethods ? watched->real->pMethods->xClose(watched->real) : SQLITE_OK;
    // SQLite itself frees the block that holds both file structs; the copy of the path is this
    // wrapper's to free.
    sqlite3_free(watched->path);
    return result;
}

int vfsRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int vfsWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}

int vfsTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int vfsSync(sqlite3_file* file, int flags)
{
    const int result = realOf(file)->pMethods->xSync(realOf(file), flags);
    const char* path = reinterpret_cast<WatchedFile*>(file)->path;
    // Told after a sync that worked, as databaseSynced() reads the file back and takes those bytes
    // as lasting.
    if (result == SQLITE_OK && path && activeDisk)
        activeDisk->databaseSynced(QString::fromUtf8(path));
    return result;
}

int vfsFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int vfsLock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

int vfsUnlock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int vfsCheckReservedLock(sqlite3_file* file, int* reserved)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}

int vfsFileControl(sqlite3_file* file, int operation, void* argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), operation, argument);
}

int vfsSectorSize(sqlite3_file* file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int vfsDeviceCharacteristics(sqlite3_file* file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// No memory-mapped or shared-memory access, so that every write passes here: the journals stay rollback journals.
const sqlite3_io_methods watchedMethods = {1, vfsClose, vfsRead, vfsWrite, vfsTruncate, vfsSync, vfsFileSize, vfsLock,
    vfsUnlock, vfsCheckReservedLock, vfsFileControl, vfsSectorSize, vfsDeviceCharacteristics, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    // The default file system's own struct lies right behind this one, in the room that
    // DatabaseFiles adds to szOsFile.
    auto* real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(WatchedFile));
    // The methods stay null until the open has worked. SQLite closes a file whose methods are set
    // even when its open failed, and the real one is closed below in that case.
    auto* watched = new (file) WatchedFile{{nullptr}, real, nullptr};
    auto* system = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int result = system->xOpen(system, name, real, flags, outFlags);
    if (result != SQLITE_OK) {
        if (real->pMethods)
            real->pMethods->xClose(real);
        return result;
    }
    watched->path = name ? sqlite3_mprintf("%s", name) : nullptr;
    watched->base.pMethods = &watchedMethods;
    return SQLITE_OK;
}

int vfsRemove(sqlite3_vfs* vfs, const char* name, int syncFolder)
{
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int result = real->xDelete(real, name, syncFolder);
    // Deleting a rollback journal commits its transaction. Were the name kept, cut() would bring
    // the journal back and the next open would undo the commit.
    if (result == SQLITE_OK && activeDisk)
        activeDisk->databaseRemoved(QString::fromUtf8(name));
    return result;
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    // Here and in the calls below, the default file system gets its own pointer, since the fields
    // of `vfs` are this wrapper's.
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xAccess(real, name, flags, result);
}

int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xFullPathname(real, name, size, out);
}

int vfsRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xRandomness(real, size, out);
}

int vfsSleep(sqlite3_vfs* vfs, int microseconds)
{
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xSleep(real, microseconds);
}

int vfsCurrentTime(sqlite3_vfs* vfs, double* now)
{
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xCurrentTime(real, now);
}

int vfsLastError(sqlite3_vfs* vfs, int size, char* out)
{
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xGetLastError(real, size, out);
}

int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xCurrentTimeInt64(real, now);
}

} // namespace

struct PowerCutDisk::DatabaseFiles {
    sqlite3_vfs vfs{};

    DatabaseFiles()
    {
        // Looked up before registering: afterwards the default is this wrapper, which would then
        // call itself without end.
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        // SQLite allocates this much for each file. With pointers of 8 bytes WatchedFile takes 24,
        // so a default that asks for 120 makes it 144.
        vfs.szOsFile = int(sizeof(WatchedFile)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = "power_cut";
        vfs.pAppData = real;
        vfs.xOpen = vfsOpen;
        vfs.xDelete = vfsRemove;
        vfs.xAccess = vfsAccess;
        vfs.xFullPathname = vfsFullPathname;
        vfs.xRandomness = vfsRandomness;
        vfs.xSleep = vfsSleep;
        vfs.xCurrentTime = vfsCurrentTime;
        vfs.xGetLastError = vfsLastError;
        vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        // The 1 makes it the default, so connections that name no file system come here.
        sqlite3_vfs_register(&vfs, 1);
    }
    // An open connection points at `vfs`, so each must be closed before this.
    ~DatabaseFiles() { sqlite3_vfs_unregister(&vfs); }
};

PowerCutDisk::PowerCutDisk(const QString& root) : m_root(QFileInfo(root).canonicalFilePath())
{
    Q_ASSERT(!activeDisk && !m_root.isEmpty());
    // Both maps start from what is there, so a file that is then rewritten without a sync comes
    // back with its old bytes.
    for (const FolderEntry& entry : listFolderTree(m_root)) {
        if (entry.type == PathType::File) {
            const QString path = canonical(entry.path);
            m_names[path] = identityOf(path);
            m_kept[identityOf(path)] = readDirectly(path);
        }
    }
    m_databases = std::make_unique<DatabaseFiles>();
    activeDisk = this;
}

PowerCutDisk::~PowerCutDisk()
{
    // Cleared while the wrapper is still registered: SQLite's calls still pass through, but no
    // longer reach a disk that is going away.
    activeDisk = nullptr;
}

bool PowerCutDisk::isAvailable()
{
#ifdef Q_OS_WIN
    // Each identity is 0 here, so all files would share one entry of m_kept.
    return false;
#else
    return true;
#endif
}

bool PowerCutDisk::isWatched(const QString& path) const
{
    // The slash keeps a root of /tmp/a from matching /tmp/ab/file.
    return path.startsWith(m_root + u'/');
}

void PowerCutDisk::noteStep(DiskStep step, const QString& given)
{
    const std::scoped_lock lock(m_mutex);
    const QString path = canonical(given);
    const qint64 identity = identityOf(path);
    if (step != DiskStep::Write || !isWatched(path) || identity == 0)
        return;
    // A name not yet kept with this identity means a new file, whose number may come from a
    // deleted one. If 12 was synced as `a`, deleted and reused for `b`, `b` must not inherit the
    // bytes of `a`.
    const auto named = m_names.find(path);
    if (named == m_names.end() || named->second != identity)
        m_kept.erase(identity);
}

void PowerCutDisk::fileSynced(const QString& given)
{
    const std::scoped_lock lock(m_mutex);
    const QString path = canonical(given);
    // Keeps the content but not the name: a new file is still lost in a cut until its folder is
    // synced.
    if (isWatched(path))
        m_kept[identityOf(path)] = readDirectly(path);
}

void PowerCutDisk::folderSynced(const QString& given)
{
    const std::scoped_lock lock(m_mutex);
    const QString folder = QFileInfo(given).canonicalFilePath();
    // The added slash lets the root itself count as watched; a missing folder gives "/" and is
    // left out.
    if (!isWatched(folder + u'/'))
        return;
    // Names directly in this folder are replaced by those there now, which makes renames and
    // deletions last. Say `a` is 5, and `a.tmp`, synced as 9, is renamed over it: before this a
    // cut gives the bytes of 5, after it those of 9.
    std::erase_if(m_names, [&](const auto& name) { return QFileInfo(name.first).path() == folder; });
    for (const FolderEntry& entry : listFolder(folder)) {
        if (entry.type == PathType::File)
            m_names[canonical(entry.path)] = identityOf(entry.path);
    }
}

void PowerCutDisk::databaseSynced(const QString& given)
{
    const std::scoped_lock lock(m_mutex);
    const QString path = canonical(given);
    if (!isWatched(path))
        return;
    fileSynced(path);
    m_names[path] = identityOf(path);
}

void PowerCutDisk::databaseRemoved(const QString& given)
{
    const std::scoped_lock lock(m_mutex);
    // The bytes may stay in m_kept, as cut() writes only what a name leads to.
    m_names.erase(canonical(given));
}

void PowerCutDisk::cut()
{
    const std::scoped_lock lock(m_mutex);
    // All of them first: two names of one file must become two files.
    for (const FolderEntry& entry : listFolderTree(m_root)) {
        if (entry.type == PathType::File)
            QFile::remove(entry.path);
    }
    for (const auto& [path, identity] : m_names) {
        // A name that lasted without its content ever being synced comes back as an empty file.
        const auto kept = m_kept.find(identity);
        writeDirectly(path, kept == m_kept.end() ? QByteArray() : kept->second);
    }
}

} // namespace dizur
