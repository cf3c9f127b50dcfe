#pragma once

#include "platform/service.h"

#include <QString>

#include <optional>

namespace dizur {

class DiskSpace : public Service<DiskSpace> {
public:
    static DiskSpace& system();

    /// What this user may still write on the disk of the path's nearest existing parent; nothing when that is unknown.
    /// Safe on any thread.
    virtual std::optional<qint64> freeBytes(const QString& path) const = 0;
};

} // namespace dizur
