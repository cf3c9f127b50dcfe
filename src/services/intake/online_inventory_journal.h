#pragma once

#include "core/task.h"
#include "services/intake/save_journal_store.h"

#include <functional>

namespace dizur {

class ApiService;
struct AppSettings;

/// Runs before each step that books something, and throws to stop the journal there. May be empty.
using SaveCheck = std::function<Task<>()>;

/// Makes a bulk save of stock crash-safe. A batch is on the disk, images included, before anything is sent; each
/// receipt is stored as it arrives; and the batch closes only when the server confirms them all. After a failure it
/// stays open, and resume() sends what is left with the very same bodies.
///
/// A cheap value for one account; its tasks do not need it to stay alive.
class OnlineInventoryJournal {
public:
    static OnlineInventoryJournal open(const AppSettings& settings);
    /// Trimmed and without trailing slashes. Refuses anything but a plain http or https address.
    static QString normalizeServer(const QString& url);

    const QString& serverUrl() const { return m_store.serverUrl(); }
    Id ownerId() const { return m_store.ownerId(); }

    /// At most one batch is open.
    std::optional<QString> activeBatch() const { return m_store.activeBatch(); }
    /// The batch's requests in order; none for another account's batch.
    QList<SaveJournalRow> inspect(const QString& batchId) const { return m_store.inspect(batchId); }
    Task<QByteArray> readVerifiedImage(const QString& requestId, qint64 imagePosition) const;

    /// Prepares, resumes and closes. `onPrepared` gets the batch id once the batch is stored, before anything is sent.
    Task<> submitConfirmedBatch(const QList<InventorySaveIntent>& intents, const ApiService& api,
        const std::function<void(const QString&)>& onPrepared, const SaveCheck& check) const;

    /// Stores a new batch and gives its id. A failure leaves the journal unchanged.
    Task<QString> prepare(
        const QList<InventorySaveIntent>& intents, const ApiService& api, const SaveCheck& check) const;
    /// Sends each request that has no receipt, and then each image that the server lacks.
    Task<> resume(const QString& batchId, const ApiService& api, const SaveCheck& check) const;
    /// Compares every stored receipt with the server's, and closes the batch if all agree.
    Task<> closeReviewedBatch(const QString& batchId, const ApiService& api, const SaveCheck& check) const;

private:
    explicit OnlineInventoryJournal(SaveJournalStore store) : m_store(std::move(store)) {}

    SaveJournalStore m_store;
};

} // namespace dizur
