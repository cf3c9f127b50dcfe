/*
 * Joins, splits and compares paths. Joined, normalized and parent paths come back with the
 * platform's separators, while comparisons run on absolute, cleaned paths with forward slashes and
 * ignore case only on Windows.
 */
#include "core/files.h"

#include <QDir>

namespace dizur {
namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif

// Relative paths start from the current directory. The parts . and .. are resolved by text alone,
// so symbolic links are not followed.
QString comparable(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString joinPath(const QString& folder, const QString& name)
{
    QString path = QDir::toNativeSeparators(folder);
    if (!path.isEmpty() && !name.isEmpty() && !path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + QDir::toNativeSeparators(name);
}

QString normalizePath(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString parentPath(const QString& path)
{
    // Cleaning first drops a trailing slash, so a/b/ gives a rather than a/b.
    return QDir::toNativeSeparators(QFileInfo(QDir::cleanPath(path)).path());
}

QString baseName(const QString& path)
{
    return QDir::fromNativeSeparators(path).section(u'/', -1, -1, QString::SectionSkipEmpty);
}

QString extension(const QString& path)
{
    const QString name = baseName(path);
    const qsizetype point = name.lastIndexOf(u'.');
    // A leading dot starts a name, not an extension: .profile has none, while a.tar.gz has .gz.
    return point > 0 && name != u".." ? name.sliced(point) : QString();
}

QString baseNameWithoutExtension(const QString& path)
{
    const QString name = baseName(path);
    return name.chopped(extension(name).size());
}

bool isSamePath(const QString& left, const QString& right)
{
    return comparable(left).compare(comparable(right), pathCase) == 0;
}

bool isInside(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    QString prefix = comparable(folder);
    // The closing slash keeps /data/ab from counting as inside /data/a.
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    const QString candidate = comparable(path);
    // The size test matters for a root folder, whose prefix equals its own path: no folder is
    // inside itself.
    return candidate.size() > prefix.size() && candidate.startsWith(prefix, pathCase);
}

} // namespace dizur
