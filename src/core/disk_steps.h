#pragma once

#include <QString>

#include <functional>

namespace dizur {

/// The points at which stored data changes. Commit comes before a database change, and Committed after it.
enum class DiskStep { Write, Sync, Rename, Remove, Commit, Committed };

/// Files and databases announce each step here, so that a test can fail it or end the process there.
void reachDiskStep(DiskStep step, const QString& path);

/// Sees every step while it lives, one at a time, from any thread. What `observe` throws is the step's failure.
class DiskObserver {
public:
    explicit DiskObserver(std::function<void(DiskStep, const QString& path)> observe);
    DiskObserver(const DiskObserver&) = delete;
    ~DiskObserver();
};

/// Hears, while it lives, what the system has been told to keep through a power cut, so that a test can play one.
/// One at a time; it is called from any thread, one call at a time.
class SyncWitness {
public:
    SyncWitness();
    SyncWitness(const SyncWitness&) = delete;
    virtual ~SyncWitness();

    /// What has been written to the file is on the disk.
    virtual void fileSynced(const QString& path) = 0;
    /// The names in the folder are on the disk, as they are now.
    virtual void folderSynced(const QString& folder) = 0;
};

namespace detail {

/// For the code that syncs.
void witnessFileSync(const QString& path);
void witnessFolderSync(const QString& folder);

} // namespace detail

} // namespace dizur
