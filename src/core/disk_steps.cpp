/*
 * Passes disk steps to at most one observer and completed syncs to at most one witness, each
 * registered by its constructor and cleared by its destructor. Either call does nothing while none
 * is registered.
 */
#include "core/disk_steps.h"

#include <mutex>

namespace dizur {
namespace {

// Recursive, so an observer may itself cause a further step on the same thread.
std::recursive_mutex observerMutex;
std::function<void(DiskStep, const QString&)> observer;

// Not recursive, so a witness must not sync through this code from its own callback.
std::mutex witnessMutex;
SyncWitness* witness = nullptr;

} // namespace

void reachDiskStep(DiskStep step, const QString& path)
{
    const std::scoped_lock lock(observerMutex);
    if (observer)
        observer(step, path);
}

DiskObserver::DiskObserver(std::function<void(DiskStep, const QString&)> observe)
{
    const std::scoped_lock lock(observerMutex);
    Q_ASSERT(!observer);
    observer = std::move(observe);
}

DiskObserver::~DiskObserver()
{
    const std::scoped_lock lock(observerMutex);
    observer = nullptr;
}

SyncWitness::SyncWitness()
{
    const std::scoped_lock lock(witnessMutex);
    Q_ASSERT(!witness);
    witness = this;
}

SyncWitness::~SyncWitness()
{
    const std::scoped_lock lock(witnessMutex);
    witness = nullptr;
}

namespace detail {

void witnessFileSync(const QString& path)
{
    const std::scoped_lock lock(witnessMutex);
    if (witness)
        witness->fileSynced(path);
}

void witnessFolderSync(const QString& folder)
{
    const std::scoped_lock lock(witnessMutex);
    if (witness)
        witness->folderSynced(folder);
}

} // namespace detail

} // namespace dizur
