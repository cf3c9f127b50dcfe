#pragma once

#include "models/stock/stock_lot.h"

namespace dizur {

/// The names of the operations, as the journal stores them and the server knows them.
namespace save_operation {
/// A new lot of a new component.
inline const QString create = u"create"_s;
/// A new lot of an existing component.
inline const QString fromComponent = u"from-component"_s;
/// A refill of an existing lot.
inline const QString adjust = u"adjust"_s;
} // namespace save_operation

/// One planned request of a bulk save.
struct InventorySaveIntent {
    QString operation;
    /// The lot for a refill, otherwise the owner.
    Id targetId = 0;
    /// The request body, as yet without its request id.
    Json payload;
    QStringList imagePaths;
};

/// Whether the operation is a known one, aimed at something that `ownerId` may aim it at.
bool isValidSaveTarget(const QString& operation, Id targetId, Id ownerId);

/// The request for one row of a list intake. `chosen` is the existing lot that the row joins. Throws for a row that
/// cannot be saved as it stands.
InventorySaveIntent listInventorySaveIntent(const Json& row, const QString& operation, Id ownerId,
    const QStringList& imagePaths, const std::optional<StockLot>& chosen = {});

} // namespace dizur
