#pragma once

#include "screens/offline/offline_browser_model.h"
#include "widgets/kit/surface.h"

namespace dizur {

/// The stock while the server cannot be reached: the offline copy with preliminary quantities, and the queues that
/// take withdrawals and deposits meanwhile.
class OfflineInventoryBrowser : public Section {
public:
    /// `initialKind` is "overview", "locations" or a stock section's key. `onRetryOnline` asks the opener to try the
    /// server again.
    OfflineInventoryBrowser(
        AppSettings settings, QString initialKind, Action onRetryOnline, const QString& initialQuery = {});

protected:
    Task<> start() override { return m_model.load(); }

private:
    using Row = OfflineBrowserModel::Row;

    /// Why the server's copy is not shown, when this computer refused its certificate; else empty.
    QString refusal() const;
    View noticeView();
    View header();
    View status();
    View lists();
    View rowCard(const Row& row);

    Task<> openDetails(Row row);
    Task<> syncQueue();
    Task<> exportCached();

    OfflineBrowserModel m_model;
    Action m_onRetryOnline;
    /// Nothing until the user has opened or closed it.
    std::optional<bool> m_queueOpen;
    bool m_filtersOpen = false;
    BusyFlag m_syncing;
    BusyFlag m_exporting;
};

} // namespace dizur
