#pragma once

#include "core/json.h"

namespace dizur {

/// One request of a batch in the save journal, with its batch's epoch and the counts of its images.
class SaveJournalRow : public Record {
public:
    using Record::Record;

    QString requestId() const { return m_json["request_id"].text(); }
    QString batchId() const { return m_json["batch_id"].text(); }
    qint64 position() const { return m_json["position"].optInt().value_or(-1); }
    QString operation() const { return m_json["operation"].text(); }
    Id targetId() const { return m_json["target_id"].optInt().value_or(0); }
    /// Empty for a batch from before epochs were stored.
    QString serverEpoch() const { return m_json["server_epoch"].text(); }

    /// The body as it is sent, byte for byte.
    QString payloadText() const { return m_json["payload_json"].text(); }
    /// Null when the body does not decode.
    Json payload() const;
    /// Whether the body carries this request's id.
    bool hasConsistentPayload() const;

    /// Nothing when the stored list is damaged.
    std::optional<QStringList> imagePaths() const;
    qint64 securedImageCount() const { return m_json["secured_image_count"].optInt().value_or(0); }
    qint64 acknowledgedImageCount() const { return m_json["acknowledged_image_count"].optInt().value_or(0); }

    std::optional<QString> receiptText() const { return m_json["receipt_json"].optString(); }
    bool hasReceipt() const { return !m_json["receipt_json"].isNull(); }
    /// Null when there is none or it does not decode.
    Json receipt() const;
    std::optional<QString> acknowledgedAt() const { return m_json["acknowledged_at"].optString(); }

    /// Whether `answer` names a lot and a component, and those that this request was aimed at.
    bool acceptsReceipt(const Json& answer) const;
};

} // namespace dizur
