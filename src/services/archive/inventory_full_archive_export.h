#pragma once

#include "core/task.h"
#include "models/stock/inventory_full_archive_result.h"
#include "services/account/app_settings.h"

namespace dizur {

class ApiService;

/// Writes the server's whole stock, with every picture and stored datasheet, into a folder that the user picks.
/// A cheap value; its task does not need it to stay alive.
class InventoryFullArchiveExport {
public:
    explicit InventoryFullArchiveExport(AppSettings settings) : m_settings(std::move(settings)) {}

    /// Nothing when the user cancels. Fails when the stock changes meanwhile, and a failure leaves no file behind; one
    /// whose files could not all be removed fails with ArchiveLeftBehind.
    Task<std::optional<InventoryFullArchiveResult>> exportOnline(const ApiService& api, bool includePrivate) const;

private:
    AppSettings m_settings;
};

} // namespace dizur
