#include "core/files.h"

#include "core/disk_steps.h"
#include "core/disk_sync.h"
#include "core/file_fault.h"
#include "core/sha256.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace dizur {
namespace {

constexpr qint64 chunkSize = 256 * 1024;

[[noreturn]] void fail(QStringView action, const QFile& file)
{
    throw Error::fileSystem(action.toString() + u": "_s + fileFaultCause(file.errorString()), file.fileName());
}

/// A write that the disk refused says why in the user's words where the system's reason tells it.
[[noreturn]] void failWriting(QStringView action, const QFile& file)
{
    switch (detail::writeFaultOf(file.errorString())) {
    case detail::WriteFault::DiskFull:
        throw Error::fileSystem(
            u"Disken är full. Filen sparades inte. Frigör utrymme och försök igen."_s, file.fileName());
    case detail::WriteFault::ReadOnly:
        throw Error::fileSystem(
            u"Filen eller mappen är skrivskyddad. Filen sparades inte. Ge Dizur rätt att skriva där och försök igen."_s,
            file.fileName());
    case detail::WriteFault::Other: break;
    }
    fail(action, file);
}

void openForReading(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(u"Filen kunde inte öppnas", file);
}

void checkRead(const QFile& file)
{
    if (file.error() != QFile::NoError)
        fail(u"Filen kunde inte läsas", file);
}

void sync(QFile& file)
{
    reachDiskStep(DiskStep::Sync, file.fileName());
    if (!file.flush())
        failWriting(u"Filen kunde inte skrivas", file);
    if (!detail::syncToDisk(file))
        throw Error::fileSystem(u"Filen kunde inte sparas på disken"_s, file.fileName());
}

PathType typeOf(const QFileInfo& info)
{
    if (info.isSymbolicLink() || info.isJunction())
        return PathType::Link;
    if (info.isDir())
        return PathType::Folder;
    if (info.isFile())
        return PathType::File;
    return info.exists() ? PathType::Other : PathType::Missing;
}

void appendTree(const QString& folder, QList<FolderEntry>& entries)
{
    for (const FolderEntry& entry : listFolder(folder)) {
        entries.append(entry);
        if (entry.type == PathType::Folder)
            appendTree(entry.path, entries);
    }
}

/// The target is never missing meanwhile, and the backup is never half.
void backUp(const QString& target, const ReplaceRule& rule)
{
    const QString backup = target + rule.backupSuffix;
    const QString unfinished = backup + rule.temporarySuffix;
    // One that a crash left may be a second name of the target, which a copy onto it would empty.
    removeFile(unfinished);
    // After success too: a rename between two names of one file leaves both.
    const auto cleanUp = qScopeGuard([&] { tryRemove(unfinished); });
    reachDiskStep(DiskStep::Write, unfinished);
    // The target is about to be replaced, not changed, so a second name keeps its bytes without writing them again.
    if (pathType(target) != PathType::File || !detail::addHardLink(target, unfinished))
        copyFile(target, unfinished);
    movePath(unfinished, backup);
}

/// A failure to write the temporary sibling names the file that the user knows: the target.
void namingTarget(const QString& temporary, const QString& target, const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& error) {
        const QString named = u" ("_s + QDir::toNativeSeparators(temporary) + u')';
        if (error.kind() != Error::Kind::FileSystem || !error.message().endsWith(named))
            throw;
        throw error.rephrased(
            error.message().chopped(named.size()) + u" ("_s + QDir::toNativeSeparators(target) + u')');
    }
}

void swapIn(const QString& temporary, const QString& target, const ReplaceRule& rule)
{
    if (rule.verify)
        rule.verify(temporary);
    if (!rule.backupSuffix.isEmpty() && fileExists(target))
        backUp(target, rule);
    movePath(temporary, target);
}

} // namespace

PathType pathType(const QString& path)
{
    return typeOf(QFileInfo(path));
}

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw Error::fileSystem(u"Filen finns inte"_s, path);
    return info.size();
}

QList<FolderEntry> listFolder(const QString& folder)
{
    if (!folderExists(folder))
        return {};
    const QDir dir(folder);
    // QDir lists a folder that it may not read as empty.
    if (!dir.isReadable())
        throw Error::fileSystem(u"Mappen kunde inte läsas"_s, folder);
    QList<FolderEntry> entries;
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& info : dir.entryInfoList(everything, QDir::Name)) {
        const PathType type = typeOf(info);
        const QString name = info.fileName();
        entries.append({joinPath(folder, name), name, type, type == PathType::File ? info.size() : 0});
    }
    return entries;
}

QList<FolderEntry> listFolderTree(const QString& folder)
{
    QList<FolderEntry> entries;
    appendTree(folder, entries);
    return entries;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    openForReading(file);
    QByteArray bytes = file.readAll();
    checkRead(file);
    return bytes;
}

QByteArray readFileStart(const QString& path, qint64 length)
{
    QFile file(path);
    openForReading(file);
    QByteArray bytes = file.read(std::min(length, file.size()));
    checkRead(file);
    return bytes;
}

void readFileInChunks(const QString& path, const std::function<void(QByteArrayView)>& consume)
{
    QFile file(path);
    openForReading(file);
    QByteArray buffer(std::min(chunkSize, file.size() + 1), Qt::Uninitialized);
    while (const qint64 length = file.read(buffer.data(), buffer.size())) {
        if (length < 0)
            fail(u"Filen kunde inte läsas", file);
        consume(QByteArrayView(buffer).first(length));
    }
}

QString createFolder(const QString& path)
{
    if (folderExists(path) || (!path.isEmpty() && QDir().mkpath(path)))
        return path;
    // QDir keeps no reason. The system's last one is told only when it is one that Dizur knows, since another call
    // may have left it.
    const QString system = qt_error_string();
    const QString cause = fileFaultCause(system);
    throw Error::fileSystem(
        cause == system ? u"Mappen kunde inte skapas"_s : u"Mappen kunde inte skapas: "_s + cause, path);
}

void writeFile(const QString& path, QByteArrayView bytes)
{
    FileWriter writer(path);
    auto discard = qScopeGuard([&] { writer.discard(); });
    writer.write(bytes);
    writer.finish();
    discard.dismiss();
}

void copyFile(const QString& source, const QString& target)
{
    if (!fileExists(source))
        throw Error::fileSystem(u"Filen finns inte"_s, source);
    // Opening the target would empty the source.
    if (fileExists(target) && QFileInfo(source) == QFileInfo(target))
        return;
    FileWriter writer(target);
    auto discard = qScopeGuard([&] { writer.discard(); });
    readFileInChunks(source, [&](QByteArrayView chunk) { writer.write(chunk); });
    writer.finish();
    discard.dismiss();
}

void movePath(const QString& source, const QString& target)
{
    reachDiskStep(DiskStep::Rename, target);
    const QString reason = detail::renameOver(source, target);
    if (!reason.isEmpty())
        throw Error::fileSystem(u"Filen kunde inte flyttas på plats: "_s + fileFaultCause(reason), target);
}

void removeFile(const QString& path)
{
    const PathType type = pathType(path);
    if (type == PathType::Missing)
        return;
    reachDiskStep(DiskStep::Remove, path);
    QFile file(path);
    // Windows removes a link to a folder as a folder.
    if (!file.remove() && !(type == PathType::Link && QDir().rmdir(path)))
        fail(u"Filen kunde inte tas bort", file);
}

void removeFolder(const QString& path)
{
    if (pathType(path) != PathType::Folder)
        return removeFile(path);
    for (const FolderEntry& entry : listFolder(path))
        removeFolder(entry.path);
    if (!QDir().rmdir(path))
        throw Error::fileSystem(u"Mappen kunde inte tas bort"_s, path);
}

bool tryRemove(const QString& path) noexcept
{
    try {
        removeFolder(path);
        return true;
    } catch (const Error&) {
        return false;
    }
}

FileWriter::FileWriter(const QString& path) : m_file(std::make_unique<QFile>(path))
{
    createFolder(parentPath(path));
    // Unbuffered, so that each write reaches the system, which tells then why it took fewer bytes than it was given.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failWriting(u"Filen kunde inte skapas", *m_file);
    auto discardEmpty = qScopeGuard([&] { discard(); });
    reachDiskStep(DiskStep::Write, path);
    discardEmpty.dismiss();
}

FileWriter::~FileWriter() = default;

void FileWriter::write(QByteArrayView bytes)
{
    // A disk that fills takes the part that fits and gives no reason; the rest, written again, gets the system's.
    while (!bytes.isEmpty()) {
        const qint64 written = m_file->write(bytes.data(), bytes.size());
        if (written <= 0)
            failWriting(u"Filen kunde inte skrivas", *m_file);
        bytes = bytes.sliced(written);
    }
}

void FileWriter::discard() noexcept
{
    m_file->close(); // Windows removes no open file
    // Only what this made: the path may name a device, which takes writes and is no file.
    if (pathType(m_file->fileName()) == PathType::File)
        tryRemove(m_file->fileName());
}

void FileWriter::finish()
{
    sync(*m_file);
    m_file->close();
}

void writeFileSafely(const QString& path, QByteArrayView bytes, const ReplaceRule& rule)
{
    SafeFileWriter writer(path, rule);
    writer.write(bytes);
    writer.finish();
}

SafeFileWriter::SafeFileWriter(const QString& path, ReplaceRule rule)
    : m_path(path),
      m_rule(std::move(rule)),
      m_temporary(path + m_rule.temporarySuffix),
      m_digest(std::make_unique<Sha256>())
{
    // A link left under this name would send the bytes elsewhere.
    removeFile(m_temporary);
    auto cleanUp = qScopeGuard([&] { tryRemove(m_temporary); });
    namingTarget(m_temporary, m_path, [&] { m_writer.emplace(m_temporary); });
    cleanUp.dismiss();
}

SafeFileWriter::~SafeFileWriter()
{
    if (m_temporary.isEmpty())
        return;
    m_writer.reset(); // Windows removes no open file
    tryRemove(m_temporary);
}

void SafeFileWriter::write(QByteArrayView bytes)
{
    namingTarget(m_temporary, m_path, [&] { m_writer->write(bytes); });
    m_digest->add(bytes);
    m_size += bytes.size();
}

void SafeFileWriter::finish()
{
    namingTarget(m_temporary, m_path, [&] { m_writer->finish(); });
    m_writer.reset();
    if (fileSize(m_temporary) != m_size || sha256OfFile(m_temporary) != m_digest->finish()) {
        throw m_rule.mismatchMessage.isEmpty() ? Error::fileSystem(u"Den skrivna filen kunde inte verifieras"_s, m_path)
                                               : Error::format(m_rule.mismatchMessage);
    }
    swapIn(m_temporary, m_path, m_rule);
    m_temporary.clear();
}

void replaceFile(const QString& temporary, const QString& target, const ReplaceRule& rule)
{
    auto cleanUp = qScopeGuard([&] { tryRemove(temporary); });
    {
        QFile file(temporary);
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            fail(u"Filen kunde inte öppnas", file);
        sync(file);
    }
    swapIn(temporary, target, rule);
    cleanUp.dismiss();
}

TempFolder::TempFolder(const QString& parent, const QString& prefix)
{
    QTemporaryDir folder(joinPath(createFolder(parent), prefix + u"XXXXXX"_s));
    if (!folder.isValid())
        throw Error::fileSystem(
            u"En tillfällig mapp kunde inte skapas: "_s + fileFaultCause(folder.errorString()), parent);
    folder.setAutoRemove(false);
    m_path = QDir::toNativeSeparators(folder.path());
}

TempFolder::~TempFolder()
{
    if (!m_path.isEmpty())
        tryRemove(m_path);
}

} // namespace dizur
