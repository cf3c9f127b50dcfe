#pragma once

#include "core/disk_steps.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace dizur {

/// A disk under `root` that keeps, when the power goes, only what it was told to keep: each file's content as at its
/// last sync, and each folder's names as at its last sync. What was only written is lost, as a page cache is.
///
/// Files reach it through the syncs of core/disk_sync.h, databases through an SQLite file system of its own, which is
/// the default while this lives: open no database before it. A database's deletions last at once, and a database file
/// names itself for good at its first sync, as SQLite's own file system sees to. Folders themselves are taken to last.
///
/// Hard links and renames are followed by the file's identity, so it needs a system that has one (not Windows).
class PowerCutDisk : SyncWitness {
public:
    /// What is under `root` now is on the disk.
    explicit PowerCutDisk(const QString& root);
    ~PowerCutDisk() override;

    static bool isAvailable();

    /// For the Write step of core/disk_steps.h: a file made anew knows nothing from an earlier file of its identity.
    void noteStep(DiskStep step, const QString& path);
    /// Puts the files under the root back to what the disk would have kept. Nothing else may write meanwhile, and
    /// nothing may go on using the databases after it.
    void cut();

    void fileSynced(const QString& path) override;
    void folderSynced(const QString& folder) override;
    void databaseSynced(const QString& path);
    void databaseRemoved(const QString& path);

private:
    struct DatabaseFiles;

    bool isWatched(const QString& path) const;

    std::recursive_mutex m_mutex;
    QString m_root;
    std::map<qint64, QByteArray> m_kept;
    std::map<QString, qint64> m_names;
    std::unique_ptr<DatabaseFiles> m_databases;
};

} // namespace dizur
