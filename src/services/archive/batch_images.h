#pragma once

#include "services/api/stock_api.h"

#include <map>

namespace dizur {

/// The pictures of one reading of a batch, each fetched once unless that failed. Copies share them.
class BatchImages {
public:
    explicit BatchImages(StockApi api) : m_api(std::move(api)) {}

    Task<QByteArray> bytes(Id lot, Id image, bool thumbnail) const;

private:
    using Downloads = std::map<std::tuple<Id, Id, bool>, Completer<QByteArray>>;

    StockApi m_api;
    std::shared_ptr<Downloads> m_downloads = std::make_shared<Downloads>();
};

} // namespace dizur
