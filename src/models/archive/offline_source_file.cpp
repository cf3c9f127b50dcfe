/*
 * Builds the source file from the offline copy and the two queues of changes. offlineSourceFile
 * first sums both queues into one Deltas, then turns each row of each stock section into an
 * InventorySourceItem, and finally has InventorySourceExport::render write the text. The sums must
 * be complete before the first row is converted, because sourceItem copies them into the item.
 */
#include "models/archive/offline_source_file.h"

#include "core/text.h"
#include "models/archive/inventory_source_export.h"
#include "models/stock/location_paths.h"

namespace dizur {
namespace {

// Signed sums for each lot, split by whether the change is still open, beside counts taken over
// both queues.
struct Deltas {
    QHash<Id, qint64> pending;
    QHash<Id, qint64> acknowledged;
    qsizetype openCount = 0;
    qsizetype reviewCount = 0;

    void include(const QList<QueuedChange>& changes, StockQueue queue, const CopyReach& copy)
    {
        for (const QueuedChange& change : changes) {
            // The two counts include changes that name no lot or do not count against the copy, so
            // they can exceed what the tables show.
            openCount += change.isOpen();
            reviewCount += change.needsReview();
            // Both queues add to the same sums, so a withdrawal of 3 and a deposit of 5, both open
            // and for the same lot, leave +2 pending.
            const int sign = queue == StockQueue::Withdrawals ? -1 : +1;
            // A lot's sum starts at zero on first use, and changes left out here have no effect on
            // any row.
            if (change.lotId() && change.countsAgainst(copy, queue))
                (change.isOpen() ? pending : acknowledged)[*change.lotId()] += sign * change.quantity();
        }
    }
};

InventorySourceItem sourceItem(
    StockSection section, const StockItem& row, const QHash<Id, QString>& paths, const Deltas& deltas)
{
    const QString label = sectionLabel(section);
    if (row.id() < 1)
        throw Error::state(u"En post i "_s + label + u" saknar giltigt lager-ID."_s);
    // Null is accepted and becomes a missing quantity. Any other non-number stops the export,
    // since it would otherwise look like stock that was never registered.
    if (!row["quantity"].isNull() && !row["quantity"].isNumber())
        throw Error::state(u"Ogiltigt saldo i "_s + label + u", lagerpost "_s + intText(row.id()) + u'.');
    // Only components are queued, and a tool may well have the same id as one.
    const bool isQueued = section == StockSection::Components;
    // The designation falls back from part number to model to value text. The location is the path
    // for the row's location id, or the row's own location text when there is no id or no path for
    // it.
    return {
        .id = intText(row.id()),
        .section = label,
        .name = row.name(),
        .category = row.category(),
        .designation = row["part_number"].orElse(row["model"]).orElse(row["value_text"]).text(),
        .manufacturer = row.manufacturer(),
        .quantity = row["quantity"].optNumber(),
        .unit = row["unit"].text(u"st"_s),
        .location = orElse(row.locationId() ? paths.value(*row.locationId()) : QString(), row.location()),
        .pendingDelta = isQueued ? deltas.pending.value(row.id()) : 0,
        .acknowledgedDelta = isQueued ? deltas.acknowledged.value(row.id()) : 0,
    };
}

} // namespace

QString offlineSourceFile(const OfflineInventorySnapshot& copy, const QList<QueuedChange>& withdrawals,
    const QList<QueuedChange>& deposits, Timestamp generatedAt)
{
    const Timestamp syncedAt = copy.syncedAt().value();
    Deltas deltas;
    deltas.include(withdrawals, StockQueue::Withdrawals, copy.reach());
    deltas.include(deposits, StockQueue::Deposits, copy.reach());

    // Built once, since the same paths serve the rows of all sections.
    const QHash<Id, QString> paths = locationPaths(copy.locations(), BlankNames::Skip);
    QList<InventorySourceItem> items;
    for (const StockSection section : stockSections) {
        // A single bad row throws out of the loop, so no file is produced with rows left out.
        for (const Json& row : copy.rows(section))
            items.append(sourceItem(section, StockItem(row), paths, deltas));
    }
    return InventorySourceExport::render(
        generatedAt, items, syncedAt.toLocal().iso(), deltas.openCount, deltas.reviewCount);
}

} // namespace dizur
