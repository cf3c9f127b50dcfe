#pragma once

#include "models/intake/save_journal_batch.h"
#include "services/account/app_settings.h"
#include "services/intake/online_inventory_journal.h"
#include "widgets/kit/page.h"

#include <QSet>

namespace dizur {

class IntakeDraft;

/// The open batch of the save journal. A request without a receipt has an unknown outcome, so nothing is sent again
/// unless the user resumes the batch.
class OnlineInventoryJournalReview : public Page {
public:
    /// With an `emptyDraft` the batch may be resumed and closed, for as long as that draft stays empty.
    /// With null the review only reads.
    OnlineInventoryJournalReview(AppSettings settings, OnlineInventoryJournal journal, const IntakeDraft* emptyDraft);

    static void requireOwnAccount(const AppSettings& settings);

protected:
    Task<bool> mayClose() override { return ready(!isWorking()); }

private:
    bool isWorking() const { return m_checking || m_acting; }
    View header();
    View batchCard();
    View entry(const SaveJournalRow& request);
    View entryDetails(const SaveJournalRow& request);

    SaveJournalBatch readBatch() const;
    void load();
    void checkRecovery() const;
    Task<> recover(SaveJournalBatch reviewed);
    Task<QString> carryOut(SaveJournalBatch reviewed);
    Task<> checkReceipt(SaveJournalRow request);
    Task<QString> receiptVerdict(SaveJournalRow request);

    AppSettings m_settings;
    OnlineInventoryJournal m_journal;
    const IntakeDraft* m_emptyDraft;
    SaveJournalBatch m_batch;
    QString m_readFailure;
    /// The outcome of the last resume or close.
    QString m_message;
    QSet<QString> m_expanded;
    BusyFlag m_checking;
    BusyFlag m_acting;
};

} // namespace dizur
