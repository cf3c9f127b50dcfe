#pragma once

#include "models/projects/repair_bundle_preview.h"

namespace dizur {

/// Checks a repair bundle: the ZIP that documents one repair as a journal, a transcript, data files and attachments.
class RepairBundleInspector {
public:
    /// Throws a format error at the first deviation. It reads nothing but its argument, and may run on any thread.
    static RepairBundlePreview inspect(const QByteArray& bytes);
};

} // namespace dizur
