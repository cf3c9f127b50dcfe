/*
 * Looks up the user's standard folders through Qt and hands them out as normalized paths. Each
 * lookup asks Qt anew, and a failed one throws.
 */
#include "platform/folders.h"

#include "core/files.h"

#include <QStandardPaths>

namespace dizur {
namespace {

QString standardFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    // Qt returns an empty string when it cannot determine the location; throwing keeps callers
    // from joining names onto an empty path.
    if (path.isEmpty())
        throw Error::fileSystem(u"Systemets standardmapp kunde inte hittas."_s, {});
    return normalizePath(path);
}

class SystemFolders : public Folders {
public:
    QString applicationSupport() const override { return standardFolder(QStandardPaths::AppDataLocation); }
    QString desktop() const override { return standardFolder(QStandardPaths::DesktopLocation); }
    QString documents() const override { return standardFolder(QStandardPaths::DocumentsLocation); }
    QString temporary() const override { return standardFolder(QStandardPaths::TempLocation); }
};

} // namespace

Folders& Folders::system()
{
    static SystemFolders folders;
    return folders;
}

QString applicationSupportPath(const QString& name)
{
    // Goes through Folders::get() instead of naming SystemFolders, and lets the file system error
    // pass to the caller.
    return joinPath(Folders::get().applicationSupport(), name);
}

} // namespace dizur
