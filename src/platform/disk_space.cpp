/*
 * Finds the free space for a path that need not exist yet, by climbing to its nearest existing
 * folder.
 */
#include "platform/disk_space.h"

#include "core/files.h"

#include <QStorageInfo>

namespace dizur {
namespace {

class SystemDiskSpace : public DiskSpace {
public:
    std::optional<qint64> freeBytes(const QString& path) const override
    {
        QString folder = normalizePath(path);
        while (!folderExists(folder)) {
            const QString parent = parentPath(folder);
            // A folder that is its own parent has nothing above it; without this check the climb
            // would never end.
            if (parent == folder)
                return std::nullopt;
            folder = parent;
        }
        const QStorageInfo disk(folder);
        if (!disk.isValid() || !disk.isReady() || disk.bytesAvailable() < 0)
            return std::nullopt;
        return disk.bytesAvailable();
    }
};

} // namespace

DiskSpace& DiskSpace::system()
{
    static SystemDiskSpace diskSpace;
    return diskSpace;
}

} // namespace dizur
