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

} // namespace dizur
