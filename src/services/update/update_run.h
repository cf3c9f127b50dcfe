#pragma once

#include "services/update/update_info.h"

namespace dizur {

/// Every name that one attempt to update uses. They carry its start time, so two attempts never share a file.
struct UpdateRun {
    explicit UpdateRun(WindowsUpdateConfig config);

    WindowsUpdateConfig config;

    QString programName;
    QString installFolder;
    /// The siblings of the installation that hold the new version before the swap, and the old one after it.
    QString stageFolder;
    QString rollbackFolder;

    QString temporaryFolder;
    QString package;
    QString extractFolder;

    QString workFolder;
    QString updaterScript;
    QString launcherScript;
    /// The updater writes the first two; the application writes the last when it gives up.
    QString readyMarker;
    QString failedMarker;
    QString cancelMarker;

    QString log;
    QString taskName;
};

} // namespace dizur
