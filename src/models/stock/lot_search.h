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

    /// For a catalog that differs from this search's one in the lot of `key` alone.
    std::shared_ptr<const LotSearch> withLotOf(std::shared_ptr<const StockCatalog> catalog, LotKey key) const;

    /// In the catalog's order.
    LotKeys find(const StockFilter& filter) const;
    /// The same as find(), given what it found for a filter that finds all that this one does (see
    /// StockQuery::findsOnlyWhat()).
    LotKeys findAmong(const StockFilter& filter, const LotKeys& wider) const;
    /// The same as find(), given what it found in a search that differed from this one in the lots of `changed` alone.
    LotKeys refind(LotKeys hits, const StockFilter& filter, const LotKeys& changed) const;

private:
    static std::shared_ptr<const SearchRow> rowOf(
        const StockCatalog& catalog, const LibrarySearch& library, qsizetype position);

    std::shared_ptr<const StockCatalog> m_catalog = std::make_shared<StockCatalog>();
    /// Parallel to the lots. Shared, so that a reload after a small change copies next to nothing.
    QList<std::shared_ptr<const SearchRow>> m_rows;
    /// Shared too: a new quantity leaves them as they were.
    std::shared_ptr<const JoinedSearchTexts> m_texts = std::make_shared<JoinedSearchTexts>();
};

} // namespace dizur
