#pragma once

#include "models/intake/save_journal_row.h"

namespace dizur {

/// The requests of the journal's open batch, as its review judges them. Empty when no batch is open.
struct SaveJournalBatch {
    QList<SaveJournalRow> rows;

    QString id() const { return rows.value(0).batchId(); }
    QString serverEpoch() const { return rows.value(0).serverEpoch(); }

    qint64 receiptCount() const;
    qint64 imageCount() const;
    qint64 imageReceiptCount() const;

    /// Whether every stored text decodes to what it should be.
    bool isReadable() const;
    /// Whether it is whole and of one known server generation, so that it may be resumed or closed.
    bool canRecover() const;
    /// Whether every request and every image has its receipt.
    bool allAcknowledged() const;

    bool operator==(const SaveJournalBatch&) const = default;
};

} // namespace dizur
