/*
 * Keeps a running total for the current part and opens the next one when an attachment would pass
 * the limit, so sizes of 200, 100 and 50 MiB get parts 1, 1 and 2.
 */
#include "models/archive/inventory_archive_part_planner.h"

#include "core/error.h"
#include "core/numbers.h"

namespace dizur {

int InventoryArchivePartPlanner::accept(qint64 size)
{
    // Attachments are not split, so one above the limit would fit in no part.
    if (size < 1 || size > limit)
        throw Error::argument(u"Ogiltig bilagestorlek för ZIP-del"_s + u" (size: "_s + intText(size) + u')');
    if (m_partNumber == 0 || m_bytesInPart + size > limit) {
        ++m_partNumber;
        m_bytesInPart = 0;
    }
    m_bytesInPart += size;
    return m_partNumber;
}

} // namespace dizur
