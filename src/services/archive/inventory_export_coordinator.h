#pragma once

#include "core/task.h"
#include "services/account/app_settings.h"

namespace dizur {

/// Saves the offline copy and its queued changes as the Markdown stock source file, without asking the server.
/// A cheap value; its task does not need it to stay alive.
class InventoryExportCoordinator {
public:
    explicit InventoryExportCoordinator(AppSettings settings) : m_settings(std::move(settings)) {}

    /// The saved file's path; nothing when the user cancels.
    Task<std::optional<QString>> exportOffline() const;

private:
    AppSettings m_settings;
};

} // namespace dizur
