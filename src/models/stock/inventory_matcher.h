#pragma once

#include "models/stock/bom_requirement.h"
#include "models/stock/stock_lot.h"

#include <memory>

namespace dizur {

/// A lot that is offered for a requirement.
struct InventoryMatch {
    StockLot row;
    int score = 0;
    bool strong = false;
    /// Swedish words, in the order in which they were earned.
    QStringList reasons;
    /// The place of `row` in the stock that the matcher was made from.
    qsizetype position = 0;
};

/// Scores stock against requirements. It normalises each lot once, so make one for a whole list. Cheap to copy.
class InventoryMatcher {
public:
    explicit InventoryMatcher(const QList<StockLot>& lots = {});

    /// Best first, and in stock order among equals. A lot that contradicts any stated property is left out.
    QList<InventoryMatch> matchRequirement(const BomRequirement& requirement) const;

private:
    struct Stock;
    std::shared_ptr<const Stock> m_stock;
};

} // namespace dizur
