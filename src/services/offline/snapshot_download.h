#pragma once

#include "services/api/api_service.h"
#include "services/offline/offline_inventory_cache.h"
#include "services/offline/snapshot_files.h"

// The steps behind OfflineInventoryCache::prepare().

namespace dizur {

struct SnapshotDownload {
    ApiService api;
    Id ownerId = 0;
    SnapshotFiles files;
    StockSections sections;
    DownloadOptions options;

    void report(const QString& text, qint64 done, qint64 total) const
    {
        if (options.progress)
            options.progress(text, done, total);
    }
};

using SectionRows = std::map<StockSection, JsonList>;

Task<InventorySyncResult> downloadSnapshot(SnapshotDownload job);

/// Which images each item has, and what is known of each stored file.
struct ImageIndex {
    Json images;
    Json metadata;
};

struct ImagePassResult {
    ImageIndex index;
    qint64 downloaded = 0;
    qint64 reused = 0;
    QStringList warnings;
};

/// Brings the stored images of `rows` up to date. The index of other sections is kept.
Task<ImagePassResult> downloadImages(SnapshotDownload job, SectionRows rows, ImageIndex previous);

struct DatasheetPassResult {
    DatasheetTally tally;
    QList<DatasheetDetail> details;
    QStringList warnings;
};

/// Brings the stored datasheets of `lots` up to date, and records the status of their library documents.
Task<DatasheetPassResult> downloadDatasheets(SnapshotDownload job, QList<StockLot> lots);

/// A number as an integer, or 0 for null. Anything else is a type error.
qint64 integerOrZero(const Json& value);

} // namespace dizur
