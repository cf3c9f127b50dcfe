#pragma once

#include "core/error.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QFile;

// Paths use the platform's separator. Everything here may run on any thread, and fails with Error::fileSystem(). A
// write that the disk refuses for want of room or of the right to write says so in Swedish.

namespace dizur {

class Sha256;

QString joinPath(const QString& folder, const QString& name);
template <class... More>
QString joinPath(const QString& folder, const QString& name, const QString& next, const More&... more)
{
    return joinPath(joinPath(folder, name), next, more...);
}

/// Without ".", ".." and doubled or trailing separators. The disk is not asked.
QString normalizePath(const QString& path);
QString parentPath(const QString& path);
/// The last name of the path: "a.tar.gz".
QString baseName(const QString& path);
/// With its point, in the case it has: ".gz". Empty for "README" and for ".png".
QString extension(const QString& path);
QString baseNameWithoutExtension(const QString& path);
/// Compare normalised absolute paths, ignoring case on Windows. A folder is not inside itself.
bool isSamePath(const QString& left, const QString& right);
bool isInside(const QString& folder, const QString& path);

enum class PathType { Missing, File, Folder, Link, Other };

/// Does not follow a link; fileExists() and folderExists() do.
PathType pathType(const QString& path);
bool fileExists(const QString& path);
bool folderExists(const QString& path);
qint64 fileSize(const QString& path);

struct FolderEntry {
    QString path;
    QString name;
    PathType type;
    qint64 size; ///< 0 unless a file
};

/// By name, hidden entries included, links not followed. Empty for a missing folder.
QList<FolderEntry> listFolder(const QString& folder);
/// As listFolder(), at every depth; a folder comes before its content.
QList<FolderEntry> listFolderTree(const QString& folder);

QByteArray readFile(const QString& path);
/// At most the first `length` bytes.
QByteArray readFileStart(const QString& path, qint64 length);
void readFileInChunks(const QString& path, const std::function<void(QByteArrayView)>& consume);

/// With all missing parents. Gives the path back.
QString createFolder(const QString& path);
/// In place, and synced. Creates the folder. A failure leaves no file there, rather than one cut short. For a file that
/// replaces stored data, use writeFileSafely().
void writeFile(const QString& path, QByteArrayView bytes);
/// Synced. Creates the target's folder and replaces the target; a failure leaves no target.
void copyFile(const QString& source, const QString& target);
/// Renames a file or folder within one disk, and replaces a target file in one step.
void movePath(const QString& source, const QString& target);
/// A missing file or folder is no failure. Links are removed, never followed.
void removeFile(const QString& path);
void removeFolder(const QString& path);
/// For cleaning up: removes a file or a whole folder, and says whether it is gone.
bool tryRemove(const QString& path) noexcept;

/// Writes a file piece by piece. Creates the folder. Nothing is certain to be on the disk until finish().
class FileWriter {
public:
    explicit FileWriter(const QString& path);
    ~FileWriter();

    void write(QByteArrayView bytes);
    void finish();
    /// After a failure: closes the file and removes it.
    void discard() noexcept;

private:
    std::unique_ptr<QFile> m_file;
};

struct ReplaceRule {
    QString temporarySuffix = u".tmp"_s;
    /// When set, the old target is first kept under the target's path with this suffix: as a hard link where the file
    /// system has them, so such a target must never be written in place.
    QString backupSuffix;
    /// Throws to refuse the finished temporary file, whose path it is given.
    std::function<void(const QString&)> verify;
    /// When set, the message of a format error for a temporary file that does not read back as it was written.
    QString mismatchMessage = {};
};

/// Writes a temporary sibling, syncs it, reads it back and renames it over the target. After a failure or a crash the
/// target is whole, old or new.
void writeFileSafely(const QString& path, QByteArrayView bytes, const ReplaceRule& rule = {});

/// The same for bytes that come piece by piece. Only finish() touches the target; a writer that is destroyed before
/// removes what it wrote.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& path, ReplaceRule rule = {});
    SafeFileWriter(const SafeFileWriter&) = delete;
    ~SafeFileWriter();

    void write(QByteArrayView bytes);
    /// The bytes written so far.
    qint64 size() const { return m_size; }
    /// Call it once.
    void finish();

private:
    QString m_path;
    ReplaceRule m_rule;
    QString m_temporary;
    std::optional<FileWriter> m_writer;
    std::unique_ptr<Sha256> m_digest;
    qint64 m_size = 0;
};

/// The same for a file that is already complete at `temporary`, on the target's disk. A failure removes it.
void replaceFile(const QString& temporary, const QString& target, const ReplaceRule& rule = {});

/// A new, empty folder that is removed with its content when this goes out of scope.
class TempFolder {
public:
    /// Its name is `prefix` and some random letters. Creates `parent`.
    TempFolder(const QString& parent, const QString& prefix);
    TempFolder(TempFolder&& other) noexcept : m_path(other.keep()) {}
    ~TempFolder();

    const QString& path() const { return m_path; }
    QString file(const QString& name) const { return joinPath(m_path, name); }
    /// Gives the path, and leaves the folder on the disk.
    QString keep() { return std::exchange(m_path, {}); }

private:
    QString m_path;
};

} // namespace dizur
