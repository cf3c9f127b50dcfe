#pragma once

#include "core/timestamp.h"

#include <QList>

namespace dizur {

/// One row of the stock source file.
struct InventorySourceItem {
    QString id;
    /// The section's label.
    QString section;
    QString name;
    QString category;
    QString designation;
    QString manufacturer;
    /// As confirmed by the offline copy; nothing when it is not registered.
    std::optional<double> quantity;
    QString unit;
    QString location;
    /// Queued changes that the server has not booked.
    qint64 pendingDelta = 0;
    /// Changes that the server booked after the copy was taken.
    qint64 acknowledgedDelta = 0;
};

namespace InventorySourceExport {

/// The stock as Markdown, one table for each section. Throws a format error for a row that cannot be written.
QString render(Timestamp generatedAt, QList<InventorySourceItem> items, const QString& snapshotText,
    qsizetype pendingCount, qsizetype reviewCount);

} // namespace InventorySourceExport
} // namespace dizur
