#pragma once

#include "core/task.h"
#include "services/update/update_run.h"

namespace dizur {

/// Downloads, verifies and unpacks the build, and gives the folder that holds its program. Nothing is unpacked without
/// a matching digest, and a failure leaves no files behind.
Task<QString> fetchPackage(UpdateRun run, WindowsUpdateInfo info, UpdateProgress onProgress);

} // namespace dizur
