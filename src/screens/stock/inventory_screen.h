#pragma once

#include "screens/stock/stock_transfers.h"
#include "widgets/kit/page.h"

namespace dizur {

struct InventoryScreenOptions {
    /// See inventoryViewNamed().
    QString initialView = {};
    /// Begins with the identification of a component from photos.
    bool startIdentify = false;
    /// Opens another section of the stock, by its key.
    Handler<QString> onSectionSelected = {};
};

/// "Lager & inventering": one of several views over the workshop's lots and locations.
class InventoryScreen : public Page {
public:
    explicit InventoryScreen(AppSettings settings, InventoryScreenOptions options = {});

protected:
    Task<> start() override;
    void resizeEvent(QResizeEvent* event) override;
    bool returnToFirstView() override;

private:
    StockContext stock() { return {*this, m_model}; }

    QString subtitle() const;
    Views actions();
    View serverAction(const QString& label, Icon glyph, const QString& tooltip, Action action, Condition busy = false);
    View lockChip();
    View body();
    View viewOf(InventoryView which);

    InventoryScreenOptions m_options;
    StockModel m_model;
    StockTransfers m_transfers{stock()};
    bool m_wide = true;
};

} // namespace dizur
