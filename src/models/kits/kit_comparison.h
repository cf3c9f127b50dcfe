#pragma once

#include "models/kits/building_kit.h"
#include "models/stock/stock_lot.h"

namespace dizur {

/// A row of a kit's component list, and the lots that may serve it.
struct ComparedPart {
    KitPart part;
    bool isCompared = false;
    /// The largest quantity first.
    QList<StockLot> candidates = {};
    qint64 available = 0;

    bool isEnough() const { return !candidates.isEmpty() && available >= part.quantity(); }
    QString stockText() const;
    /// Where the first candidate lies; empty without one.
    QString locationText() const;

    bool operator==(const ComparedPart&) const = default;
};

/// Finds lots by equal name or part number, by equal resistance, and by the kind and colour of an LED. A kit's names
/// are free prose, so these rules are deliberately not InventoryMatcher's, and every hit is only a possible one.
QList<ComparedPart> compareWithStock(const QList<KitPart>& parts, QList<StockLot> lots);

} // namespace dizur
