#pragma once

#include "services/archive/batch_server.h"

namespace dizur {

/// One approved import of a combined batch. Each write is a transaction of its own on the server, so a failure undoes
/// nothing; this keeps the account of how far it came.
class BatchApply {
public:
    using Progress = std::function<void(const QString& status)>;

    BatchApply(const BatchServer& server, CombinedBatch batch, Proposals selected, Progress progress);

    /// Verifies the proposals again, saves a backup, writes, and queues datasheets. Gives the review afterwards.
    Task<BatchReview> run();

    /// A sentence for each step that was carried out.
    QString receipt() const { return m_receiptLines.join(u' '); }
    const QString& backupPath() const { return m_backupPath; }
    /// What was written before the failure, and what to do now.
    QString failureText(const Error& failure) const;

private:
    Task<QString> savePreimage() const;
    Task<> writeAiValues();
    Task<> writeMetadata();
    Task<> queueDatasheets(BatchReview before);

    const BatchServer& m_server;
    CombinedBatch m_batch;
    Proposals m_selected;
    Progress m_progress;
    QStringList m_receiptLines;
    qint64 m_aiWritten = 0;
    qint64 m_metadataWritten = 0;
    qint64 m_pdfJobs = 0;
    QString m_backupPath;
};

} // namespace dizur
