#pragma once

#include "core/task.h"
#include "core/timestamp.h"
#include "services/account/app_settings.h"
#include "services/documents/is_current.h"

namespace dizur {

/// The shell's background synchronisation of the offline documents: at most one start every 15 minutes.
class AutomaticDocumentSync {
public:
    /// `isOnline` tells whether the latest server check was healthy.
    AutomaticDocumentSync(AppSettings settings, IsCurrent isCurrent, std::function<bool()> isOnline);

    /// Runs a pass if one is due. A pass that is declined counts as a start too. Never fails.
    Task<> maybeSyncDocuments();

private:
    bool isDue() const;

    AppSettings m_settings;
    IsCurrent m_isCurrent;
    std::function<bool()> m_isOnline;
    BusyFlag m_running;
    std::optional<Timestamp> m_lastStart;
};

} // namespace dizur
