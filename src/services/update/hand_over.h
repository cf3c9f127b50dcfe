#pragma once

#include "core/task.h"
#include "services/update/update_run.h"

namespace dizur {

/// Starts the updater (resources/update/updater.ps1) for the build in `sourceFolder`, and ends this process once the
/// updater is ready to take over. After a failure the updater changes nothing.
Task<> handOver(UpdateRun run, QString sourceFolder, QString version, UpdateProgress onProgress);

} // namespace dizur
