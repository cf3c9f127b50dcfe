#include "core/disk_sync.h"

#include "core/disk_steps.h"

#include <QDir>
#include <QFile>

#include <io.h>
#include <qt_windows.h>

namespace dizur::detail {

using namespace Qt::StringLiterals;

namespace {

/// The spelling of a path that is not held to 260 characters.
std::wstring longPath(const QString& path)
{
    const QString full = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return (full.startsWith(uR"(\\)") ? uR"(\\?\UNC)"_s + full.mid(1) : uR"(\\?\)"_s + full).toStdWString();
}

} // namespace

bool syncToDisk(QFile& file)
{
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        return false;
    witnessFileSync(file.fileName());
    return true;
}

QString renameOver(const QString& source, const QString& target)
{
    constexpr int tries = 4;
    constexpr DWORD pauseMs = 10;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(longPath(source).c_str(), longPath(target).c_str(),
                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            witnessFolderSync(QFileInfo(target).path());
            return {};
        }
        // Virus scanners and the search indexer hold a file for a moment after it has been written.
        const DWORD error = GetLastError();
        if (attempt == tries || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            return qt_error_string(int(error));
        Sleep(pauseMs);
    }
}

bool addHardLink(const QString& existing, const QString& name)
{
    return CreateHardLinkW(longPath(name).c_str(), longPath(existing).c_str(), nullptr);
}

} // namespace dizur::detail
