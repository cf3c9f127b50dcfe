/*
 * Judges the journal's open batch from its rows alone. canRecover() asks for readable rows that
 * belong together and whose image counts agree, while allAcknowledged() asks only whether anything
 * still awaits a receipt. The counts alone do not reveal damaged rows, so isReadable() has to be
 * asked as well.
 */
#include "models/intake/save_journal_batch.h"

#include "models/stock/identity_fields.h"

namespace dizur {
namespace {

qint64 imagesOf(const SaveJournalRow& row)
{
    // A list that cannot be read counts as 0 images, like an empty one; isReadable() tells them
    // apart.
    return row.imagePaths().value_or(QStringList()).size();
}

template <class Count>
qint64 sum(const QList<SaveJournalRow>& rows, Count count)
{
    qint64 total = 0;
    for (const SaveJournalRow& row : rows)
        total += std::invoke(count, row);
    return total;
}

bool isWhole(const SaveJournalRow& row)
{
    const qint64 acknowledged = row.acknowledgedImageCount();
    // With three images, all three must be secured. From 0 to 3 may be acknowledged once the row
    // has its receipt, but none before that.
    return row.hasConsistentPayload() && row.securedImageCount() == imagesOf(row) && acknowledged >= 0
        && acknowledged <= (row.hasReceipt() ? imagesOf(row) : 0);
}

} // namespace

qint64 SaveJournalBatch::receiptCount() const
{
    return std::ranges::count_if(rows, &SaveJournalRow::hasReceipt);
}

qint64 SaveJournalBatch::imageCount() const
{
    return sum(rows, imagesOf);
}

qint64 SaveJournalBatch::imageReceiptCount() const
{
    return sum(rows, &SaveJournalRow::acknowledgedImageCount);
}

bool SaveJournalBatch::isReadable() const
{
    return std::ranges::all_of(rows, [](const SaveJournalRow& row) {
        // The image list only has to decode, so an empty one passes. A receipt that is present
        // must not decode to null.
        return row.position() >= 0 && row.payload().isObject() && row.imagePaths()
            && (!row.hasReceipt() || !row.receipt().isNull());
    });
}

bool SaveJournalBatch::canRecover() const
{
    const auto belongs = [this](const SaveJournalRow& row) {
        // id() and serverEpoch() come from the first row, so every row is compared with that one.
        return row.batchId() == id() && row.serverEpoch() == serverEpoch();
    };
    return !id().isEmpty() && isInventoryEpoch(serverEpoch()) && isReadable() && std::ranges::all_of(rows, belongs)
        && std::ranges::all_of(rows, isWhole);
}

bool SaveJournalBatch::allAcknowledged() const
{
    // True for a batch without rows.
    return std::ranges::all_of(rows,
        [](const SaveJournalRow& row) { return row.hasReceipt() && row.acknowledgedImageCount() == imagesOf(row); });
}

} // namespace dizur
