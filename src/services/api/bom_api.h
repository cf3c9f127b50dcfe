#pragma once

#include "services/api/api_request.h"

namespace dizur {

struct NewBom {
    QString title;
    QString sourceText;
    std::optional<Id> projectId;
    QString matchOverridesJson;
};

/// Only the match choices are always sent.
struct BomChange {
    std::optional<QString> title;
    std::optional<QString> sourceText;
    std::optional<Id> projectId;
    bool includeProjectId = false;
    QString matchOverridesJson;
};

struct ReservationItem {
    Id lotId = 0;
    QString requirementKey;
    qint64 quantity = 0;
};

/// Saved BOMs and the stock that they reserve.
class BomApi : public Endpoints {
public:
    using Endpoints::Endpoints;

    Task<JsonList> listBoms(Id owner) const;
    Task<Json> createBom(Id owner, const NewBom& bom) const;
    Task<Json> updateBom(Id bom, const BomChange& change) const;
    Task<JsonList> listBomReservations(Id bom) const;
    /// The items become the whole set; none releases everything.
    Task<JsonList> replaceBomReservations(Id bom, const QList<ReservationItem>& items) const;
    /// Over all BOMs, by the lot's id as text.
    Task<QHash<QString, qint64>> reservedInventoryByLot(Id owner) const;
};

} // namespace dizur
