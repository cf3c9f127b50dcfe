#pragma once

#include "screens/stock/stock_context.h"

namespace dizur {

/// The stock screen's two long actions in server mode. Each reports its own outcome.
class StockTransfers {
public:
    explicit StockTransfers(StockContext stock) : m_stock(stock) {}

    Task<> exportFullArchive();
    /// Books the offline queues and renews the offline copy.
    Task<> syncInventory();

    const BusyFlag& exporting() const { return m_exporting; }
    const BusyFlag& syncing() const { return m_syncing; }

private:
    Task<std::optional<bool>> askIncludePrivate();

    StockContext m_stock;
    BusyFlag m_exporting;
    BusyFlag m_syncing;
    /// The sync's message that may still be shown.
    QString m_syncReport;
};

} // namespace dizur
