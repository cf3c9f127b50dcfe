#pragma once

#include <QtGlobal>

namespace dizur {

/// Spreads attachments over numbered parts in the order they arrive, and never goes back to an earlier part.
class InventoryArchivePartPlanner {
public:
    static constexpr qint64 limit = 320 << 20;

    /// The number of the part, from 1, that takes an attachment of this size.
    int accept(qint64 size);

private:
    qint64 m_bytesInPart = 0;
    int m_partNumber = 0;
};

} // namespace dizur
