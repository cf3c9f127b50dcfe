#pragma once

#include "models/documents/document_sync_report.h"
#include "services/account/app_settings.h"
#include "services/documents/is_current.h"

namespace dizur {

/// The report of an account's latest synchronisation.
class DocumentSyncHistory {
public:
    /// A pass records Running first. Any other state must end the pass that is stored as running.
    static void record(const AppSettings& settings, const IsCurrent& isCurrent, Timestamp started,
        DocumentSyncState state, const DocumentSyncCounts& counts = {});

    /// Never fails.
    static std::optional<DocumentSyncReport> load(const AppSettings& settings);
};

} // namespace dizur
