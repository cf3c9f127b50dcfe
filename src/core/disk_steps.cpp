#include "core/disk_steps.h"

#include <mutex>

namespace dizur {
namespace {

std::recursive_mutex observerMutex;
std::function<void(DiskStep, const QString&)> observer;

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

} // namespace dizur
