#pragma once

#include "core/task.h"

namespace dizur {

struct AppSettings;

struct OfflineLibraryStatus {
    QString rootPath;
    bool isDefault = true;
    bool diskAvailable = false;
    qint64 fileCount = 0;
    qint64 totalBytes = 0;
    std::optional<qint64> freeBytes;
};

struct OfflineMoveResult {
    qint64 copiedFiles = 0;
    qint64 copiedBytes = 0;
    std::optional<QString> note;
};

/// The one folder that holds every large offline copy: where it is, how full it is, and its move to another place.
class OfflineLibraryStorage {
public:
    static QString defaultRoot();
    static QString currentRoot();

    /// The account's folder for "projects", "inventory" or "documents", created if need be. Fails when the library's
    /// disk or chosen folder is gone: no other place stands in for it. Safe on any thread.
    static QString mediaDirectoryFor(const AppSettings& settings, const QString& area);

    static Task<OfflineLibraryStatus> status();

    /// The free space for a folder inside the library; nothing for any other folder, or during a move.
    static Task<std::optional<qint64>> documentFreeBytes(QString path);

    /// No move can start until the hold is dropped or reset. Fails during a move.
    [[nodiscard]] static BusyFlag::Hold beginDocumentOperation();
    static bool moveInProgress();

    /// Makes a verified copy inside `folder`, and only then switches to it. The old library is never touched.
    static Task<OfflineMoveResult> moveToFolder(QString folder);
    static Task<OfflineMoveResult> restoreDefault();

private:
    static Task<OfflineMoveResult> moveTo(QString target);
};

} // namespace dizur
