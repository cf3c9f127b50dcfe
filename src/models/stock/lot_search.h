#pragma once

#include "models/stock/stock_catalog.h"

#include <memory>

namespace dizur {

/// A catalog's lots, prepared for searching. It never changes; make it on a worker thread. It takes several times as
/// long to make as the catalog, so show that first.
class LotSearch {
public:
    LotSearch() = default;
    /// Takes over the rows of the lots that are the same in `previous`.
    LotSearch(std::shared_ptr<const StockCatalog> catalog, const LotSearch& previous);

    /// In the catalog's order.
    LotKeys find(const StockFilter& filter) const;

private:
    std::shared_ptr<const StockCatalog> m_catalog = std::make_shared<StockCatalog>();
    /// Parallel to the lots. Shared, so that a reload after a small change copies next to nothing.
    QList<std::shared_ptr<const SearchRow>> m_rows;
};

} // namespace dizur
