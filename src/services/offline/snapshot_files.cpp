/*
 * Stores one account's stock copy as a JSON file with image files beside it, and remembers what
 * the last examined copy reaches so that it need not be parsed again. One lock guards that memory
 * and another keeps reading, replacing and renaming the copy apart, both shared by all objects of
 * the class. reach() takes the memory lock first and the file lock inside it. write() lets go of
 * the file lock before it takes the other, and that order must be kept to avoid a deadlock.
 */
#include "services/offline/snapshot_files.h"

#include "core/files.h"
#include "platform/clock.h"
#include "services/offline/offline_library_storage.h"

#include <QFileInfo>

#include <mutex>

namespace dizur {
namespace {

const QString snapshotName = u"snapshot_v1.json"_s;
const QString unfinishedSuffix = u".ny_"_s;
// Our replacement is one rename and leaves no backup, but a library may hold one from an interrupted older version.
const QString backupSuffix = u".gammal"_s;

QString timeSuffix(const QString& prefix)
{
    return prefix + intText(nowUtc().microseconds());
}

// Tells whether the file is still the one that was examined. The path is included because the
// memory is shared between accounts and the library may move.
struct FileStamp {
    QString path;
    qint64 size = 0;
    QDateTime modified;

    static FileStamp of(const QString& path)
    {
        const QFileInfo info(path);
        return {path, info.size(), info.lastModified()};
    }
    bool operator==(const FileStamp&) const = default;
};

// At most one of `reach` and `damage` is set. Both are empty when the file disappeared before it
// could be read.
struct KnownReach {
    FileStamp file;
    std::optional<CopyReach> reach;
    std::optional<Error> damage;
};

std::mutex knownReachMutex;
KnownReach knownReach;

// Windows refuses to replace a file that is being read.
std::mutex snapshotFileMutex;

QByteArray readSnapshotFile(const QString& path)
{
    const std::scoped_lock lock(snapshotFileMutex);
    return readFile(path);
}

void replaceSnapshotFile(const QString& path, QByteArrayView bytes)
{
    const std::scoped_lock lock(snapshotFileMutex);
    writeFileSafely(path, bytes,
        {.temporarySuffix = timeSuffix(unfinishedSuffix), .mismatchMessage = u"Lagerkopian kunde inte verifieras."_s});
}

} // namespace

QString SnapshotFiles::folder() const
{
    return OfflineLibraryStorage::mediaDirectoryFor(m_settings, u"inventory"_s);
}

std::optional<QString> SnapshotFiles::readablePath() const
{
    const QString current = joinPath(folder(), snapshotName);
    // The current file wins; the backup is used only when there is no current one.
    for (const QString& path : {current, current + backupSuffix}) {
        if (fileExists(path))
            return path;
    }
    return std::nullopt;
}

std::optional<OfflineInventorySnapshot> SnapshotFiles::read() const
{
    const auto path = readablePath();
    if (!path)
        return std::nullopt;
    OfflineInventorySnapshot snapshot(Json::parse(readSnapshotFile(*path)));
    // Another account's copy gives the same kind of error as damaged content, so
    // readForReplacing() moves it aside too.
    if (!snapshot.belongsTo(scope()))
        throw Error::format(u"Lagerläskopian har oväntat format eller tillhör annat konto."_s);
    return snapshot;
}

std::optional<CopyReach> SnapshotFiles::reach() const
{
    // Held during the read, so that threads asking at once wait for one parse. The stamp is taken
    // before the read: if the file is replaced in between, the old stamp will not match and the
    // next call reads again.
    const std::scoped_lock lock(knownReachMutex);
    const auto path = readablePath();
    if (!path)
        return std::nullopt;
    if (const FileStamp file = FileStamp::of(*path); file != knownReach.file) {
        try {
            const auto snapshot = read();
            knownReach = {file, snapshot ? std::optional(snapshot->reach()) : std::nullopt, std::nullopt};
        } catch (const Error& error) {
            // A disk that fails may recover; damaged content stays damaged.
            if (error.kind() != Error::Kind::Format)
                throw;
            knownReach = {file, std::nullopt, error};
        }
    }
    if (knownReach.damage)
        throw Error(*knownReach.damage);
    return knownReach.reach;
}

void SnapshotFiles::write(const OfflineInventorySnapshot& snapshot) const
{
    const QString path = joinPath(folder(), snapshotName);
    // Clears temporary files that interrupted writes left behind. Copies set aside as damaged have
    // another suffix and stay.
    for (const FolderEntry& entry : listFolder(parentPath(path))) {
        if (entry.name.startsWith(snapshotName + unfinishedSuffix))
            tryRemove(entry.path);
    }
    replaceSnapshotFile(path, snapshot.json().toUtf8());
    // Removed only after the new copy is in place, so a failed write leaves an older backup
    // readable.
    tryRemove(path + backupSuffix);
    const std::scoped_lock lock(knownReachMutex);
    knownReach = {FileStamp::of(path), snapshot.reach(), std::nullopt};
}

std::optional<OfflineInventorySnapshot> SnapshotFiles::readForReplacing(QStringList& setAside) const
{
    // Each round moves one bad file away. If both the copy and its backup are damaged, the first
    // round moves the copy, the second the backup, and the third finds nothing and returns none.
    for (;;) {
        try {
            return read();
        } catch (const Error& error) {
            // A disk that fails may recover; damaged content stays damaged.
            if (error.kind() != Error::Kind::Format)
                throw;
        }
        if (const auto path = readablePath()) {
            const QString kept = *path + timeSuffix(u".skadad_"_s);
            const std::scoped_lock lock(snapshotFileMutex);
            movePath(*path, kept);
            setAside.append(kept);
        }
    }
}

QString SnapshotFiles::imagePath(StockSection section, Id itemId, Id imageId) const
{
    return joinPath(folder(), u"bilder"_s, sectionKey(section), intText(itemId), intText(imageId) + u".bin"_s);
}

std::optional<QString> SnapshotFiles::storedImage(StockSection section, Id itemId, Id imageId) const
{
    const QString path = imagePath(section, itemId, imageId);
    // An empty file counts as not stored, so the image is fetched again.
    return itemId > 0 && imageId > 0 && fileExists(path) && fileSize(path) > 0 ? std::optional(path) : std::nullopt;
}

void SnapshotFiles::writeImage(StockSection section, Id itemId, Id imageId, QByteArrayView bytes) const
{
    const QString path = imagePath(section, itemId, imageId);
    // Checked before writing, so an image with a backup beside it is left untouched.
    if (fileExists(path + backupSuffix))
        throw Error::state(u"Tidigare säkerhetskopia för bild finns; ingen skrivning."_s);
    writeFileSafely(path, bytes,
        {.temporarySuffix = timeSuffix(u".hamtas_"_s), .mismatchMessage = u"Bildens kontrollsumma avviker."_s});
}

} // namespace dizur
