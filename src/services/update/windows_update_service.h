#pragma once

#include "core/task.h"
#include "services/update/update_info.h"

namespace dizur {

/// Talks to the server's update feed and to Windows. Its tasks do not need it to stay alive.
class WindowsUpdateService {
public:
    explicit WindowsUpdateService(QString baseUrl, WindowsUpdateConfig config = {});

    /// The feed is public, so no token is sent.
    Task<WindowsUpdateInfo> check() const;

    /// The file version of the running program, as x.y.z+build. On Linux, the version that it was built as.
    static Task<QString> installedExeVersion();

    /// See UpdateService::installWindowsUpdate(). On Linux it fails before anything is downloaded.
    Task<> install(WindowsUpdateInfo info, UpdateProgress onProgress) const;

private:
    QString m_base;
    WindowsUpdateConfig m_config;
};

} // namespace dizur
