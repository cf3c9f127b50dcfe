#pragma once

#include "models/intake/inventory_save_intent.h"
#include "models/intake/save_journal_row.h"

namespace dizur {

namespace save_limits {
constexpr qsizetype requests = 500;
constexpr qsizetype images = 500;
constexpr qint64 imageBytes = qint64(20) << 20;
constexpr qint64 batchImageBytes = qint64(64) << 20;
} // namespace save_limits

/// The copy of an image that the journal keeps, so that the original file is no longer needed.
struct FrozenImage {
    QByteArray bytes;
    QString sha256;
};

struct NewSaveRequest {
    QString requestId;
    InventorySaveIntent intent;
    /// The body, written once.
    QString payloadText;
    /// One for each of the intent's paths.
    QList<FrozenImage> images;
};

struct StoredImageReceipt {
    QString parentSha256;
    /// Null when the stored text does not decode.
    Json receipt;
    QString acknowledgedAt;

    bool operator==(const StoredImageReceipt&) const = default;
};

/// The save journal's rows of one server and owner. Nothing is ever deleted, and no receipt is overwritten.
/// Safe on any thread.
class SaveJournalStore {
public:
    SaveJournalStore(QString serverUrl, Id ownerId) : m_serverUrl(std::move(serverUrl)), m_ownerId(ownerId) {}

    const QString& serverUrl() const { return m_serverUrl; }
    Id ownerId() const { return m_ownerId; }

    std::optional<QString> activeBatch() const;
    /// The batch's own row, while it is open.
    std::optional<Json> openBatch(const QString& batchId) const;
    QList<SaveJournalRow> inspect(const QString& batchId) const;
    /// Fails for an image that is missing or damaged in any way.
    FrozenImage readVerifiedImage(const QString& requestId, qint64 position) const;
    std::optional<StoredImageReceipt> imageReceipt(const QString& requestId, qint64 position) const;

    /// All or nothing. Fails while another batch is open.
    void insertBatch(const QString& batchId, const QString& epoch, const QList<NewSaveRequest>& requests) const;
    void storeReceipt(const SaveJournalRow& row, const Json& receipt) const;
    void storeImageReceipt(
        const QString& requestId, qint64 position, const QString& parentSha256, const Json& receipt) const;
    /// False unless the batch was open with this epoch.
    bool close(const QString& batchId, const QString& epoch) const;

private:
    QString m_serverUrl;
    Id m_ownerId;
};

} // namespace dizur
