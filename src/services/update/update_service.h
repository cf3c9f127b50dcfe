#pragma once

#include "core/task.h"
#include "services/update/update_info.h"

namespace dizur {

/// The self-update as the settings screen uses it. Its tasks do not need it to stay alive.
class UpdateService {
public:
    explicit UpdateService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    /// The newest build that the server offers.
    Task<DizurUpdateInfo> check() const;

    /// Downloads, verifies and hands over to the updater. On success the process ends in here; a failure leaves the
    /// installed version untouched.
    Task<> installWindowsUpdate(DizurUpdateInfo info, UpdateProgress onProgress) const;

    /// Compares the dotted numbers, and then the build numbers. Whatever is missing or unreadable counts as 0.
    static bool isNewer(const QString& latest, const QString& installed);

private:
    QString m_baseUrl;
};

} // namespace dizur
