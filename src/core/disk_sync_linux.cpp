#include "core/disk_sync.h"

#include "core/disk_steps.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace dizur::detail {

bool syncToDisk(QFile& file)
{
    if (::fsync(file.handle()) != 0)
        return false;
    witnessFileSync(file.fileName());
    return true;
}

QString renameOver(const QString& source, const QString& target)
{
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return qt_error_string(errno);
    // The new name is an entry of the folder, and survives a power cut only once that is synced too.
    const QString folderPath = QFileInfo(target).path();
    const int folder = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        if (::fsync(folder) == 0)
            witnessFolderSync(folderPath);
        ::close(folder);
    }
    return {};
}

bool addHardLink(const QString& existing, const QString& name)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData()) == 0;
}

} // namespace dizur::detail
