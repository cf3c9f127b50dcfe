#pragma once

#include "large_stock.h"
#include "platform/clock.h"
#include "services/offline/snapshot_files.h"

namespace dizur {

/// Stores an offline copy of a LargeStock of `lotCount` lots for `settings`, and gives the size of its file.
inline qint64 storeOfflineCopy(const AppSettings& settings, int lotCount)
{
    const LargeStock stock(lotCount);
    OfflineInventorySnapshot::Contents contents;
    contents.scope = settings.accountScope();
    contents.syncedAt = nowUtc();
    contents.rows[StockSection::Components] = Json::arrayOf(stock.lots).items();
    contents.locations = stock.locations;
    contents.libraryReferences = stock.references;
    const auto snapshot = OfflineInventorySnapshot::of(contents);
    SnapshotFiles(settings).write(snapshot);
    return snapshot.json().toUtf8().size();
}

} // namespace dizur
