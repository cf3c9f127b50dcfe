#pragma once

#include "core/task_owner.h"
#include "models/intake/intake_draft.h"
#include "services/account/app_settings.h"

namespace dizur {

class OnlineInventoryJournal;

/// Stores the selected rows of a draft: locally one by one, and on the server as one batch of the save journal.
/// Between the review and each write it guards against a change of the account, of the draft and of the stock.
/// It tells the user the outcome through its owner, and repeats nothing by itself.
class IntakeSaver {
public:
    /// Asks the user whether to save what the text describes.
    using Confirm = std::function<Task<bool>(const QString& summary)>;

    /// `status` is the line that tells the progress.
    IntakeSaver(TaskOwner& owner, AppSettings settings, IntakeDraft& draft, QString& status);

    /// Whether every selected row was saved. The draft must not be edited meanwhile.
    Task<bool> saveAll(Confirm confirm);

    /// True for good once it is unclear whether the rows of the draft are in the journal.
    bool isBlocked() const { return m_blocked; }

private:
    /// One press on the save button.
    struct Attempt {
        DraftRows rows;
        Json snapshot;
        qsizetype savedLocally = 0;
        bool inJournal = false;
        bool leftDraft = false;
    };

    bool mayStart();
    Task<bool> confirmAndSave(Confirm confirm);
    QString summary() const;
    void requireUnchangedDraft() const;
    [[noreturn]] void resetChoices(const QString& message);

    Task<> saveLocalRows();
    Task<Id> saveLocalRow(DraftRow row);

    Task<> saveServerBatch();
    bool hasExactTarget(const ImportDraftRow& row, const QList<StockLot>& stock) const;
    void preflight() const;
    void handOver();
    void noteBrokenBatch(const OnlineInventoryJournal& journal);

    TaskOwner& m_owner;
    AppSettings m_settings;
    IntakeDraft& m_draft;
    QString& m_status;
    Attempt m_attempt;
    bool m_blocked = false;
};

} // namespace dizur
